#include "FileSystem/FileDescMap.h"
#include "FileSystem/PackageCreator.h"
#include "FileSystem/PackageLoader.h"
#include "IO/MemoryStream.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace ox;

namespace
{
std::vector<std::string> Paths(const CFileDescMap& map)
{
    std::vector<std::string> paths;
    map.ForEach(
        [&](const SFileDesc& desc)
        {
            paths.emplace_back(desc.m_Path);
            return true;
        });
    return paths;
}

// An open package holding one file, made in memory.
std::shared_ptr<CPackageLoader> OnePackage()
{
    auto output = Util::CreateMemoryStream("p");
    auto creator = CPackageCreator::Create(output, false, false);
    creator->AddFile(Util::CreateMemoryStream("x", 1, false, true, "x.bin"));
    creator->SavePackage();
    output->Seek(0, STREAM_SEEK_BEGIN);
    return CPackageLoader::Open(output, "p", true);
}

TEST(FileMapTest, NamesAreFoundWithoutFoldersOrCase)
{
    CFileDescMap map;
    ASSERT_TRUE(map.Add("data/Textures/Picture.PNG", 10, nullptr, 0));
    ASSERT_TRUE(map.Add("a/b\\c.png", 20, nullptr, 0));
    ASSERT_TRUE(map.Add("a\\b/d.png", 30, nullptr, 0));
    ASSERT_TRUE(map.Add("plain.txt", 40, nullptr, 0));

    SFileDesc desc;
    for (const char* name : {"picture.png", "PICTURE.png", "Picture.PNG"})
    {
        ASSERT_TRUE(map.Find(name, desc)) << name;
        EXPECT_STREQ(desc.GetName(), "Picture.PNG");
        EXPECT_STREQ(desc.m_Path, "data/Textures/Picture.PNG");
        EXPECT_EQ(desc.m_Size, 10u);
    }
    ASSERT_TRUE(map.Find("c.png", desc));
    EXPECT_EQ(desc.m_Size, 20u);
    ASSERT_TRUE(map.Find("d.png", desc));
    EXPECT_EQ(desc.m_Size, 30u);
    ASSERT_TRUE(map.Find("plain.txt", desc));
    EXPECT_STREQ(desc.GetName(), "plain.txt");
    EXPECT_FALSE(map.Contains("b\\c.png"));
    EXPECT_FALSE(map.Contains("textures"));
    EXPECT_EQ(map.GetCount(), 4u);
}

TEST(FileMapTest, LengthLimits)
{
    CFileDescMap map;
    const std::string longest(259, 'n');
    ASSERT_TRUE(map.Add(longest, 1, nullptr, 0));
    EXPECT_TRUE(map.Contains(longest));
    EXPECT_FALSE(map.Contains(longest + "n"));

    test::ScopedLogCapture log;
    EXPECT_FALSE(map.Add("d/" + longest, 1, nullptr, 0));
    EXPECT_FALSE(map.Add(std::string(300, 'p'), 1, nullptr, 0));
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(map.GetCount(), 1u);
}

// The hash map's empty and deleted keys are never reachable from data.
TEST(FileMapTest, ReservedKeysAreNeverMappedNorFound)
{
    CFileDescMap map;
    const std::string deletedKey(259, '\xFF');
    test::ScopedLogCapture log;
    for (const std::string& path :
         {std::string(), std::string("folder/"), std::string("a\\"), deletedKey, std::string("a\0b", 3)})
        EXPECT_FALSE(map.Add(path, 1, nullptr, 0)) << path.size();
    EXPECT_EQ(map.GetCount(), 0u);
    ASSERT_TRUE(map.Add("x", 1, nullptr, 0));
    ASSERT_TRUE(map.Erase("x")); // leaves a deleted slot behind
    SFileDesc desc;
    EXPECT_FALSE(map.Find("", desc));
    EXPECT_FALSE(map.Find(deletedKey, desc));
    EXPECT_FALSE(map.Contains(deletedKey));
    EXPECT_FALSE(map.Erase(deletedKey));
    EXPECT_FALSE(map.Erase(""));
    EXPECT_TRUE(Paths(map).empty());
}

TEST(FileMapTest, DuplicatesEraseAndReplace)
{
    CFileDescMap map;
    ASSERT_TRUE(map.Add("one/a.png", 1, nullptr, 0));
    ASSERT_TRUE(map.Add("b.png", 2, nullptr, 0));
    EXPECT_FALSE(map.Add("two/A.PNG", 3, nullptr, 0));
    SFileDesc desc;
    ASSERT_TRUE(map.Find("a.png", desc));
    EXPECT_EQ(desc.m_Size, 1u);
    EXPECT_EQ(Paths(map), (std::vector<std::string>{"one/a.png", "b.png"}));

    // Replace keeps the place in the order.
    ASSERT_TRUE(map.Replace("three/a.png", 4, nullptr, 7));
    ASSERT_TRUE(map.Find("A.png", desc));
    EXPECT_EQ(desc.m_Size, 4u);
    EXPECT_EQ(desc.m_Offset, 7u);
    EXPECT_EQ(Paths(map), (std::vector<std::string>{"three/a.png", "b.png"}));
    EXPECT_FALSE(map.Replace("missing.png", 1, nullptr, 0));

    // Erase and add again: the new one answers, at the end of the order.
    ASSERT_TRUE(map.Erase("A.PNG"));
    EXPECT_FALSE(map.Erase("a.png"));
    EXPECT_FALSE(map.Contains("a.png"));
    ASSERT_TRUE(map.Add("two/A.PNG", 3, nullptr, 0));
    ASSERT_TRUE(map.Find("a.png", desc));
    EXPECT_EQ(desc.m_Size, 3u);
    EXPECT_EQ(Paths(map), (std::vector<std::string>{"b.png", "two/A.PNG"}));
    EXPECT_EQ(map.GetCount(), 2u);
}

TEST(FileMapTest, ManyFilesAcrossPoolBlocks)
{
    CFileDescMap map;
    constexpr uint32_t kCount = 5000;
    for (uint32_t i = 0; i < kCount; ++i)
        ASSERT_TRUE(map.Add("dir/File" + std::to_string(i) + ".dat", i, nullptr, 0));
    for (uint32_t i = 0; i < kCount; i += 2)
        ASSERT_TRUE(map.Erase("file" + std::to_string(i) + ".dat"));
    EXPECT_EQ(map.GetCount(), kCount / 2);
    SFileDesc desc;
    for (uint32_t i = 0; i < kCount; ++i)
    {
        const bool found = map.Find("FILE" + std::to_string(i) + ".DAT", desc);
        ASSERT_EQ(found, i % 2 == 1) << i;
        if (found)
        {
            ASSERT_EQ(desc.m_Size, i);
        }
    }
    uint32_t visited = 0;
    EXPECT_FALSE(map.ForEach(
        [&](const SFileDesc& each)
        {
            EXPECT_EQ(each.m_Size % 2, 1u);
            return ++visited < 10;
        }));
    EXPECT_EQ(visited, 10u);
}

TEST(FileMapTest, SwapAndClearReleasePackages)
{
    auto package = OnePackage();
    ASSERT_TRUE(package);
    std::weak_ptr<CPackageLoader> weak = package;
    CFileDescMap built;
    package->AddToFileMap(built);
    package.reset();

    CFileDescMap live;
    ASSERT_TRUE(live.Add("old.txt", 1, nullptr, 0));
    live.Swap(built);
    SFileDesc desc;
    ASSERT_TRUE(live.Find("x.bin", desc));
    EXPECT_EQ(desc.m_Package, weak.lock());
    EXPECT_FALSE(live.Contains("old.txt"));
    EXPECT_TRUE(built.Contains("old.txt"));

    desc = SFileDesc();
    live.Clear();
    EXPECT_EQ(live.GetCount(), 0u);
    EXPECT_TRUE(weak.expired());
}

// Loader threads look names up while the main thread swaps in rebuilt maps:
// every answer is a whole description of one of the maps.
TEST(FileMapTest, LookUpsRunWhileMapsAreSwapped)
{
    CFileDescMap live;
    for (uint32_t i = 0; i < 200; ++i)
        live.Add("f" + std::to_string(i), i, nullptr, 0);

    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back(
            [&]
            {
                SFileDesc desc;
                while (!stop.load())
                    for (uint32_t i = 0; i < 200; ++i)
                        if (live.Find("F" + std::to_string(i), desc) &&
                            (desc.m_Size % 1000 != i || std::string(desc.m_Path) != "f" + std::to_string(i)))
                            ++bad;
            });
    for (uint32_t round = 1; round <= 50; ++round)
    {
        CFileDescMap fresh;
        for (uint32_t i = 0; i < 200; ++i)
            fresh.Add("f" + std::to_string(i), round * 1000 + i, nullptr, 0);
        live.Swap(fresh);
    }
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(bad.load(), 0);
}
} // namespace
