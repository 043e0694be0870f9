#include "Utilities/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ox;

TEST(Random, ClassicSequenceInTheShortRange)
{
    // The first numbers of the classic generator for seed 1.
    Util::SeedRandom(1);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Util::Random());
    EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500, 19169}));

    Util::SeedRandom(123456789);
    int highest = 0;
    for (int i = 0; i < 100000; ++i)
    {
        const int value = Util::Random();
        ASSERT_GE(value, 0);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(highest, Util::kRandomMax);

    // The same seed gives the same numbers again.
    Util::SeedRandom(7);
    const int a = Util::Random();
    Util::SeedRandom(7);
    EXPECT_EQ(Util::Random(), a);
}

TEST(Random, InjectedSource)
{
    int next = 32766;
    Util::SetRandomSource([&next] { return next++; });
    EXPECT_EQ(Util::Random(), 32766);
    EXPECT_EQ(Util::Random(), 32767);
    EXPECT_EQ(Util::Random(), 0); // kept in range
    Util::SetRandomSource({});
    Util::SeedRandom(1);
    EXPECT_EQ(Util::Random(), 41);
}
