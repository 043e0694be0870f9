// A loader thread builds one hierarchy while the main thread searches and
// changes another: creation, the object table and the child lists are shared
// by both and locked.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ObjectTable.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace ox
{
namespace
{
TEST(HierarchyThreadsTest, LoaderThreadBuildsWhileMainThreadSearches)
{
    ASSERT_TRUE(test::EnsureRegistered());
    auto shown = CHierarchy::Create("shown");
    auto parent = shown->CreateObject("parent", "CHierarchyObject", nullptr);
    for (int i = 0; i < 50; ++i)
    {
        shown->CreateObject("child", "CHierarchyObject", parent);
    }
    auto loading = CHierarchy::Create("loading");
    std::atomic<bool> done{false};
    std::thread loader(
        [&]
        {
            std::shared_ptr<CHierarchyObject> node;
            for (int i = 0; i < 400; ++i)
            {
                node = loading->CreateObject("n" + std::to_string(i % 7), "CHierarchyObject",
                                             i % 20 ? node : nullptr);
            }
            done = true;
        });
    size_t searches = 0;
    while (!done || searches < 50)
    {
        EXPECT_TRUE(shown->FindObject("shown.parent.child_10"));
        auto made = shown->CreateObject("extra", "CHierarchyObject", parent);
        shown->RemoveObject(made);
        ++searches;
    }
    loader.join();
    EXPECT_EQ(loading->GetObjectCount(), 401u) << "400 objects and the default root";
    EXPECT_EQ(parent->GetChildCount(), 50u);
    std::vector<std::shared_ptr<CHierarchyObject>> all;
    loading->GetAllObjects(all);
    for (const auto& object : all)
    {
        EXPECT_EQ(ObjectTable::Find(object->GetGUID()), object);
    }
}
} // namespace
} // namespace ox
