// The IO manager with real hierarchies: a tree saved on the saver thread and
// loaded back on the loader thread arrives whole.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "IO/FileFactories.h"
#include "IO/IOManager.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RttiTestSupport.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace ox
{
namespace
{
// The names of every object below the root.
std::vector<std::string> ObjectNames(CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    hierarchy.GetAllObjects(objects);
    std::vector<std::string> names;
    for (const auto& object : objects)
    {
        if (object != hierarchy.GetRoot()) // named after its hierarchy
        {
            names.push_back(object->GetName());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IOManagerHierarchyTest, ATreeSavedOnTheSaverThreadLoadsBackOnTheLoaderThread)
{
    ASSERT_TRUE(test::EnsureRegistered());
    auto manager = CIOManager::Create();
    auto source = CHierarchy::Create("scene");
    auto door = source->CreateObject("door", "CHierarchyObject", source->GetRoot());
    source->CreateObject("bolt", "CHierarchyObject", door);
    source->CreateObject("lamp", "CHierarchyObject", source->GetRoot());

    // The binary form, written on the saver thread, reads back whole.
    auto binary = Util::CreateMemoryStream("scene.vellbin");
    ASSERT_TRUE(manager->AsyncSave(source, Util::CreateStreamWriter(binary, false)));
    manager->WaitForIdle();
    ASSERT_GT(binary->GetSize(), 0u);
    binary->Seek(0, 0);
    auto fromBinary = CHierarchy::Create("copy");
    ASSERT_TRUE(fromBinary->LoadFromStream(Util::CreateStreamReader(binary, false), true));
    EXPECT_EQ(ObjectNames(*fromBinary), ObjectNames(*source));

    // The XML form, loaded on the loader thread: whole, and under a parent.
    auto xml = Util::CreateMemoryStream("scene.vellmap");
    ASSERT_TRUE(source->SaveToXmlStream(Util::CreateStreamWriter(xml, false)));
    xml->Seek(0, 0);
    std::shared_ptr<IXMLNode> node = LoadXMLNode(Util::CreateStreamReader(xml, false));
    ASSERT_TRUE(node);

    auto whole = CHierarchy::Create("whole");
    ASSERT_TRUE(manager->AsyncLoadFromNode(whole, node, true));
    manager->WaitForIdle();
    EXPECT_EQ(ObjectNames(*whole), ObjectNames(*source));

    auto host = CHierarchy::Create("host");
    auto slot = host->CreateObject("slot", "CHierarchyObject", host->GetRoot());
    ASSERT_TRUE(manager->AsyncLoadNodeUnder(host, node, slot));
    manager->WaitForIdle();
    std::vector<std::string> under;
    for (uint32_t i = 0; i < slot->GetChildCount(); ++i)
    {
        under.push_back(slot->GetChild(i)->GetName());
    }
    EXPECT_EQ(under, (std::vector<std::string>{"door", "lamp"}))
        << "the file's root is not created under a parent";

    ASSERT_TRUE(manager->AsyncLoadResources(whole));
    manager->WaitForIdle();
    EXPECT_FALSE(manager->IsBusy());
}
TEST(IOManagerHierarchyTest, ABackgroundSaveThatFailsLeavesTheFileAsItWas)
{
    ASSERT_TRUE(test::EnsureRegistered());
    char pattern[] = "/tmp/ox-io-save-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path path = folder / "scene.vellbin";
    std::ofstream(path, std::ios::binary) << "previous save";

    auto manager = CIOManager::Create();
    auto rootless = CHierarchy::Create("rootless"); // its save fails before writing anything
    std::shared_ptr<IStreamWriter> writer = Util::CreateFileWriter(path.string());
    ASSERT_TRUE(writer);
    ASSERT_TRUE(manager->AsyncSave(rootless, writer));
    writer.reset();
    manager->WaitForIdle();
    manager.reset();

    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous save");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    std::filesystem::remove_all(folder);
}
} // namespace
} // namespace ox
