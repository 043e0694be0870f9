// Hierarchy files: the binary twin (LZ4 container around the chunked format)
// and the XML file, read and written through the file system over a
// temporary data folder; the older layout that clones travel in; hierarchies
// inside a game save; GUID replacement on repeated loads; damaged files.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/GuidReplacer.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchySaveContext.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/ValueText.h"
#include "RecordTestSupport.h"
#include "RttiTestSupport.h"
#include "ScopedFileSizeLimit.h"
#include "Utilities/Lz4.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace ox
{
namespace
{
using test::As;
using test::Bytes;
using test::BytesOf;
using test::Patch;

enum class EFileForm
{
    Binary,
    Xml,
};

std::string FileFormName(const ::testing::TestParamInfo<EFileForm>& info)
{
    return info.param == EFileForm::Binary ? "Binary" : "Xml";
}

std::shared_ptr<MemoryStream> StreamOver(const Bytes& bytes)
{
    return Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, "test.vellbin");
}

std::shared_ptr<IStreamReader> ReaderOver(const Bytes& bytes)
{
    return Util::CreateStreamReader(StreamOver(bytes), false);
}

Bytes Unpack(const Bytes& packed)
{
    return BytesOf(Util::DecompressStream(StreamOver(packed), nullptr));
}

Bytes Pack(const Bytes& data)
{
    return BytesOf(Util::CompressStream(StreamOver(data), nullptr));
}

uint32_t U32At(const Bytes& bytes, size_t at)
{
    uint32_t value = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The tree as text: one line per saved object (transient ones are left out,
// as saves leave them), with what a file keeps of it.
void DescribeInto(const CHierarchyObject& object, int depth, std::string& out)
{
    if (object.IsLeftOutOfSave())
        return;
    out += std::string(size_t(depth) * 2, ' ') + object.GetName() + " " + object.GetClassName();
    if (object.IsHidden())
        out += " hidden";
    if (auto* node = dynamic_cast<const CRecordsTestNode*>(&object))
    {
        std::shared_ptr<CHierarchyObject> target = node->m_Target.lock();
        out += " value=" + std::to_string(node->m_Value) + " text=" + node->m_Text +
               " target=" + (target ? target->GetName() : "-");
    }
    out += "\n";
    for (CHierarchyObject* child : object.GetChildren())
        DescribeInto(*child, depth + 1, out);
}

std::string Describe(const std::shared_ptr<CHierarchyObject>& object)
{
    std::string out;
    if (object)
        DescribeInto(*object, 0, out);
    return out;
}

// Every GUID of the tree in pre-order; transient objects only when asked.
void CollectGuids(const CHierarchyObject& object, bool transient, std::vector<VELL_GUID>& out)
{
    if (!transient && object.IsLeftOutOfSave())
        return;
    out.push_back(object.GetGUID());
    for (CHierarchyObject* child : object.GetChildren())
        CollectGuids(*child, transient, out);
}

// The object at a dotted path below the top ("door.handle").
std::shared_ptr<CHierarchyObject> At(const std::shared_ptr<CHierarchyObject>& top, const std::string& path)
{
    std::shared_ptr<CHierarchyObject> object = top;
    size_t begin = 0;
    while (object && begin <= path.size())
    {
        const size_t end = std::min(path.find('.', begin), path.size());
        object = object->FindChild(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return object;
}

// The object records of a binary save as "name(saved children)" lines, read
// with the loader's own primitives.
void ReadRecords(CGameLoader& loader, int depth, std::string& out)
{
    uint8_t version = 0;
    ASSERT_TRUE(loader.OpenChunk(OBEJCT_CHUNK_ID, version));
    EXPECT_EQ(version, 1);
    std::string name;
    VELL_GUID guid;
    uint8_t flags = 0;
    ASSERT_TRUE(loader.LoadTypeInfo());
    ASSERT_TRUE(loader.LoadString(name));
    ASSERT_TRUE(loader.LoadGUID(guid));
    ASSERT_TRUE(loader.LoadUint8(flags));
    EXPECT_EQ(flags & 0x2, 0) << "the editor-only bit is never written";
    uint8_t fieldsVersion = 0;
    ASSERT_TRUE(loader.OpenChunk(TYPEINFO_CHUNK_ID, fieldsVersion));
    ASSERT_TRUE(loader.EndChunk());
    uint32_t children = 0;
    ASSERT_TRUE(loader.LoadMultibyteUint32(children));
    out += std::string(size_t(depth) * 2, ' ') + name + "(" + std::to_string(children) + ")\n";
    for (uint32_t i = 0; i < children; ++i)
        ReadRecords(loader, depth + 1, out);
    ASSERT_TRUE(loader.EndChunk());
}

// The scene saved in the tests, in a hierarchy named "scene":
//   scene (root): lamp (value 7), door (hidden, value 42, -> lamp, pings lamp):
//                 handle (leaf): bolt; temp (transient); last
class HierarchyFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        char pattern[] = "/tmp/ox-hierarchy-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Game = m_Root / "Game";
        fs::create_directories(m_Game);
        auto config = std::make_shared<CConfig>("ox-hierarchy-file-test-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Game.string());
        SFileSystemServices services;
        services.m_Config = config;
        m_Files = std::make_unique<CFileSystem>(services);
        ASSERT_TRUE(m_Files->Initialize(false, false));
        HierarchyServices().m_FileSystem = m_Files.get();

        m_Source = CHierarchy::Create("scene");
        std::shared_ptr<CHierarchyObject> root = m_Source->GetRoot();
        m_Lamp = Make<CRecordsTestNode>("lamp", root);
        m_Lamp->m_Value = 7;
        m_Lamp->m_Text = "warm";
        m_Door = Make<CRecordsTestNode>("door", root);
        m_Door->m_Value = 42;
        m_Door->SetHidden(true);
        m_Door->m_Target =
            reference_ptr<CHierarchyObject>(std::static_pointer_cast<CHierarchyObject>(m_Lamp));
        ASSERT_TRUE(m_Door->ConnectTriggerTo("OnPing", m_Lamp, "Ping"));
        auto handle = Make<CRecordsTestLeaf>("handle", m_Door);
        Make<CHierarchyObject>("bolt", handle);
        m_Temp = Make<CRecordsTestNode>("temp", m_Door);
        m_Temp->LeaveOutOfSave();
        Make<CHierarchyObject>("last", root);
        m_Expected = Describe(root);
        CollectGuids(*root, false, m_SavedGuids);
    }

    void TearDown() override
    {
        HierarchyServices().m_FileSystem = nullptr;
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto object = As<T>(m_Source->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
        EXPECT_TRUE(object) << name;
        return object;
    }

    static Bytes SaveBinary(CHierarchy& hierarchy)
    {
        auto stream = Util::CreateMemoryStream("scene.vellbin");
        EXPECT_TRUE(hierarchy.SaveToStream(*Util::CreateStreamWriter(stream, false)));
        return BytesOf(stream);
    }

    void WriteGameFile(const std::string& name, const Bytes& bytes)
    {
        std::shared_ptr<IStreamWriter> writer = m_Files->WriteStream(name, m_Game.string(), 0);
        ASSERT_TRUE(writer);
        ASSERT_EQ(writer->Write(bytes.data(), uint32_t(bytes.size())), bytes.size());
        writer->Close();
    }

    Bytes ReadGameFile(const std::string& name)
    {
        std::ifstream in(m_Game / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // scene.vellmap, and for the binary form its twin scene.vellbin.
    void SaveScene(EFileForm form)
    {
        ASSERT_TRUE(m_Source->Save("scene.vellmap", m_Game.string()));
        if (form == EFileForm::Binary)
            WriteGameFile("scene.vellbin", SaveBinary(*m_Source));
    }

    fs::path m_Root;
    fs::path m_Game;
    std::unique_ptr<CFileSystem> m_Files;
    std::shared_ptr<CHierarchy> m_Source;
    std::shared_ptr<CRecordsTestNode> m_Lamp;
    std::shared_ptr<CRecordsTestNode> m_Door;
    std::shared_ptr<CRecordsTestNode> m_Temp;
    std::string m_Expected;
    std::vector<VELL_GUID> m_SavedGuids;
};

class HierarchyFileFormTest : public HierarchyFileTest, public ::testing::WithParamInterface<EFileForm>
{
};

INSTANTIATE_TEST_SUITE_P(Forms, HierarchyFileFormTest, ::testing::Values(EFileForm::Binary, EFileForm::Xml),
                         FileFormName);

TEST_P(HierarchyFileFormTest, ASavedTreeLoadsBackEqualWithItsGuids)
{
    SaveScene(GetParam());
    m_Source->Clear(0); // its GUIDs are free again

    auto loaded = CHierarchy::Create("other");
    test::ScopedLogCapture log;
    ASSERT_TRUE(loaded->Load("scene.vellmap", true));
    EXPECT_EQ(loaded->GetName(), "scene");
    std::shared_ptr<CHierarchyObject> root = loaded->GetRoot();
    EXPECT_EQ(Describe(root), m_Expected);
    std::vector<VELL_GUID> guids;
    CollectGuids(*root, true, guids);
    ASSERT_EQ(guids.size(), m_SavedGuids.size());
    for (size_t i = 0; i < guids.size(); ++i)
        EXPECT_TRUE(SameIdentity(guids[i], m_SavedGuids[i])) << i;
    EXPECT_FALSE(At(root, "door.temp")) << "transient objects are not saved";
    EXPECT_EQ(log.Count("Force loading from bin: scene.vellbin"), GetParam() == EFileForm::Binary ? 1u : 0u);

    auto door = As<CRecordsTestNode>(At(root, "door"));
    auto lamp = As<CRecordsTestNode>(At(root, "lamp"));
    ASSERT_TRUE(door && lamp);
    EXPECT_EQ(door->m_Loads, 1);
    EXPECT_FALSE(door->WasConstructed()) << "loading neither constructs nor starts";
    EXPECT_EQ(door->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(lamp->m_Pings, 1);
}

TEST_P(HierarchyFileFormTest, LoadingTwiceGivesTheSecondCopyFreshGuidsThatItsReferencesFollow)
{
    SaveScene(GetParam());
    m_Source->Clear(0);

    SHierarchyLoadParams firstParams;
    firstParams.m_KeepReplacer = true;
    auto first = CHierarchy::Create("first");
    ASSERT_TRUE(first->Load("scene.vellmap", true, firstParams));
    ASSERT_TRUE(firstParams.m_Replacer);
    EXPECT_EQ(firstParams.m_Replacer->GetSize(), 0u) << "nothing collided";

    SHierarchyLoadParams params;
    params.m_KeepReplacer = true;
    auto second = CHierarchy::Create("second");
    ASSERT_TRUE(second->Load("scene.vellmap", true, params));
    ASSERT_TRUE(params.m_Replacer);
    std::shared_ptr<CHierarchyObject> root = second->GetRoot();
    EXPECT_EQ(Describe(root), m_Expected);

    // Exactly the collided GUIDs are mapped, each to the copy's object.
    std::vector<VELL_GUID> guids;
    CollectGuids(*root, true, guids);
    ASSERT_EQ(guids.size(), m_SavedGuids.size());
    EXPECT_EQ(params.m_Replacer->GetSize(), m_SavedGuids.size());
    for (size_t i = 0; i < guids.size(); ++i)
    {
        EXPECT_FALSE(SameIdentity(guids[i], m_SavedGuids[i])) << i;
        EXPECT_TRUE(SameIdentity(params.m_Replacer->Map(m_SavedGuids[i]), guids[i])) << i;
    }
    EXPECT_FALSE(params.m_Replacer->Has(m_Temp->GetGUID())) << "the transient GUID is free: nothing collided";

    auto door = As<CRecordsTestNode>(At(root, "door"));
    auto lamp = As<CRecordsTestNode>(At(root, "lamp"));
    auto firstLamp = As<CRecordsTestNode>(At(first->GetRoot(), "lamp"));
    ASSERT_TRUE(door && lamp && firstLamp);
    EXPECT_EQ(door->m_Target.lock(), lamp);
    EXPECT_EQ(door->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(lamp->m_Pings, 1);
    EXPECT_EQ(firstLamp->m_Pings, 0);

    // Without the switch the replacer goes with the load.
    SHierarchyLoadParams plain;
    auto third = CHierarchy::Create("third");
    ASSERT_TRUE(third->Load("scene.vellmap", true, plain));
    EXPECT_FALSE(plain.m_Replacer);
}

TEST_P(HierarchyFileFormTest, AnUnregisteredClassLosesOnlyItsSubtree)
{
    SaveScene(GetParam());
    const std::string file = GetParam() == EFileForm::Binary ? "scene.vellbin" : "scene.vellmap";
    Bytes bytes = ReadGameFile(file);
    if (GetParam() == EFileForm::Binary)
    {
        bytes = Unpack(bytes);
        Patch(bytes, "CRecordsTestLeaf", "CRecordsTestLeaX");
        bytes = Pack(bytes);
    }
    else
    {
        Patch(bytes, "CRecordsTestLeaf", "CRecordsTestLeaX");
    }
    WriteGameFile(file, bytes);

    auto loaded = CHierarchy::Create("other");
    test::ScopedLogCapture log;
    ASSERT_TRUE(loaded->Load("scene.vellmap", true));
    std::shared_ptr<CHierarchyObject> root = loaded->GetRoot();
    EXPECT_TRUE(At(root, "door"));
    EXPECT_FALSE(At(root, "door.handle"));
    EXPECT_TRUE(At(root, "last")) << "later siblings load";
    EXPECT_EQ(loaded->GetObjectCount(), m_SavedGuids.size() - 2);
    // The binary form names classes through its dictionary: a class that no
    // longer resolves is skipped silently.
    EXPECT_EQ(log.Count("Failed to load object: handle"), GetParam() == EFileForm::Xml ? 1u : 0u);
}

TEST_P(HierarchyFileFormTest, UnderAParentTheFileRootIsNotCreated)
{
    SaveScene(GetParam());
    auto host = CHierarchy::Create("host");
    std::shared_ptr<CHierarchyObject> slot = host->CreateObject("slot", "CHierarchyObject", host->GetRoot());
    ASSERT_TRUE(host->Load("scene.vellmap", slot));
    EXPECT_EQ(host->GetName(), "host");
    ASSERT_EQ(slot->GetChildCount(), 3u);
    EXPECT_EQ(slot->GetChild(0)->GetName(), "lamp");
    EXPECT_EQ(slot->GetChild(1)->GetName(), "door");
    EXPECT_EQ(slot->GetChild(2)->GetName(), "last");
    EXPECT_TRUE(At(slot, "door.handle.bolt"));
    EXPECT_EQ(host->GetRoot()->GetName(), "host");
    EXPECT_EQ(host->GetObjectCount(), 2 + m_SavedGuids.size() - 1);
    // The copy's references follow the copy.
    EXPECT_EQ(As<CRecordsTestNode>(At(slot, "door"))->m_Target.lock(), At(slot, "lamp"));

    // The root-only switch is for whole loads only.
    SHierarchyLoadParams params;
    params.m_RootOnly = true;
    std::shared_ptr<CHierarchyObject> other =
        host->CreateObject("other", "CHierarchyObject", host->GetRoot());
    ASSERT_TRUE(host->Load("scene.vellmap", other, params));
    EXPECT_EQ(other->GetChildCount(), 3u);
}

TEST_F(HierarchyFileTest, TheBinaryFileListsEveryGuidAndHoldsOnlySavedRecords)
{
    m_Source->SetModified(true);
    const Bytes file = SaveBinary(*m_Source);
    EXPECT_FALSE(m_Source->IsModified());
    const Bytes data = Unpack(file);
    ASSERT_GE(file.size(), 12u);
    EXPECT_EQ(U32At(file, 0), 0xC0AA5E55u);
    EXPECT_EQ(U32At(file, 4), 0x40000u);
    EXPECT_EQ(U32At(file, 8), data.size());

    CGameLoader loader;
    ASSERT_TRUE(loader.InitLoader(ReaderOver(data)));
    uint8_t version = 0;
    ASSERT_TRUE(loader.OpenChunk(HIERARCHY_CHUNK_ID, version));
    EXPECT_EQ(version, 1);
    std::vector<VELL_GUID> expected;
    CollectGuids(*m_Source->GetRoot(), true, expected);
    ASSERT_EQ(expected.size(), m_SavedGuids.size() + 1) << "temp is listed";
    uint32_t count = 0;
    ASSERT_TRUE(loader.LoadUint32(count));
    ASSERT_EQ(count, expected.size());
    for (const VELL_GUID& guid : expected)
    {
        VELL_GUID read;
        ASSERT_TRUE(loader.LoadGUID(read));
        EXPECT_TRUE(SameIdentity(read, guid));
    }
    uint32_t objects = 0;
    ASSERT_TRUE(loader.LoadUint32(objects));
    EXPECT_EQ(objects, 1u);
    std::string records;
    ReadRecords(loader, 0, records);
    EXPECT_EQ(records, "scene(3)\n  lamp(0)\n  door(1)\n    handle(1)\n      bolt(0)\n  last(0)\n")
        << "temp's record is absent and not counted";
    EXPECT_EQ(loader.GetRemaining(), 0u);
    EXPECT_TRUE(loader.EndChunk());
}

TEST_F(HierarchyFileTest, TheXmlDocumentWritesItsElementsAndAttributesInOrder)
{
    m_Source->SetModified(true);
    ASSERT_TRUE(m_Source->Save("scene.vellmap", m_Game.string()));
    EXPECT_FALSE(m_Source->IsModified());
    const Bytes bytes = ReadGameFile("scene.vellmap");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("<HIERARCHY MAJOR_VERSION=\"1\" MINOR_VERSION=\"0\">", 0), 0u) << text;
    const size_t metadata = text.find("<METADATA>");
    const size_t object = text.find("<OBJECT ");
    ASSERT_NE(metadata, std::string::npos);
    EXPECT_LT(metadata, object);
    EXPECT_NE(text.find("<OBJECT CLASSNAME=\"CRecordsTestNode\" GUID=\"" + GuidToString(m_Door->GetGUID()) +
                        "\" HIDDEN=\"1\" NAME=\"door\">"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("NAME=\"temp\""), std::string::npos);

    // Only HIDDEN="1" hides.
    Bytes shown = bytes;
    Patch(shown, "HIDDEN=\"1\"", "HIDDEN=\"0\"");
    WriteGameFile("scene.vellmap", shown);
    auto loaded = CHierarchy::Create("other");
    ASSERT_TRUE(loaded->Load("scene.vellmap", true));
    auto door = At(loaded->GetRoot(), "door");
    ASSERT_TRUE(door);
    EXPECT_FALSE(door->IsHidden());
}

TEST_F(HierarchyFileTest, OneObjectIsSavedAsItsOwnDocumentEvenWhenTransient)
{
    ASSERT_TRUE(m_Source->Save("temp.vellmap", m_Game.string(), *m_Temp));
    ASSERT_TRUE(m_Source->Save("door.vellmap", m_Game.string(), *m_Door));
    auto host = CHierarchy::Create("host");
    std::shared_ptr<CHierarchyObject> slot = host->CreateObject("slot", "CHierarchyObject", host->GetRoot());
    // Documents whose first object is no hierarchy root load whole under the parent.
    ASSERT_TRUE(host->Load("temp.vellmap", slot));
    SHierarchyLoadParams params;
    params.m_CollectObjects = true;
    ASSERT_TRUE(host->Load("door.vellmap", slot, params));
    ASSERT_EQ(slot->GetChildCount(), 2u);
    EXPECT_EQ(slot->GetChild(0)->GetName(), "temp");
    EXPECT_EQ(slot->GetChild(1)->GetName(), "door");
    ASSERT_EQ(params.m_LoadedObjects.size(), 1u) << "the top-level objects created";
    EXPECT_EQ(params.m_LoadedObjects[0], slot->GetChild(1));
    EXPECT_TRUE(At(slot, "door.handle.bolt"));
    EXPECT_FALSE(At(slot, "door.temp"));
}

TEST_F(HierarchyFileTest, ABinaryFileWithAChildlessObjectOver64KiBLoadsBack)
{
    // The lamp has no children; 70,000 characters outgrow a small record.
    const std::string text = test::LongText(70000);
    m_Lamp->m_Text = text;
    m_Expected = Describe(m_Source->GetRoot());
    SaveScene(EFileForm::Binary);
    m_Source->Clear(0);

    auto loaded = CHierarchy::Create("other");
    ASSERT_TRUE(loaded->Load("scene.vellmap", true));
    EXPECT_EQ(Describe(loaded->GetRoot()), m_Expected);
    auto lamp = As<CRecordsTestNode>(At(loaded->GetRoot(), "lamp"));
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->m_Text, text);
}

// Which file a load reads: scene.vellmap holds lamp value 7, its binary twin 8.
TEST_F(HierarchyFileTest, TheBinaryTwinIsPreferredOutsideEditMode)
{
    ASSERT_TRUE(m_Source->Save("scene.vellmap", m_Game.string()));
    ASSERT_TRUE(m_Source->Save("scene.xml", m_Game.string()));
    m_Lamp->m_Value = 8;
    WriteGameFile("scene.vellbin", SaveBinary(*m_Source));

    struct SCase
    {
        bool editMode;
        bool preferBinary;
        bool underParent;
        const char* path;
        int lampValue;
    };
    const SCase cases[] = {
        {false, false, false, "scene.vellmap", 8}, {true, false, false, "scene.vellmap", 7},
        {true, true, false, "scene.vellmap", 8},   {false, false, true, "scene.vellmap", 8},
        {true, true, true, "scene.vellmap", 7},    {false, false, false, "scene.xml", 7},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + (c.editMode ? " edit" : "") + (c.preferBinary ? " binary" : "") +
                     (c.underParent ? " parent" : ""));
        auto target = CHierarchy::Create("target", c.editMode, c.preferBinary);
        std::shared_ptr<CHierarchyObject> top;
        if (c.underParent)
        {
            top = target->CreateObject("slot", "CHierarchyObject", target->GetRoot());
            ASSERT_TRUE(target->Load(c.path, top));
        }
        else
        {
            ASSERT_TRUE(target->Load(c.path, true));
            top = target->GetRoot();
        }
        auto lamp = As<CRecordsTestNode>(At(top, "lamp"));
        ASSERT_TRUE(lamp);
        EXPECT_EQ(lamp->m_Value, c.lampValue);
    }
}

TEST_F(HierarchyFileTest, RootOnlyLoadsTheFileRootWithoutChildren)
{
    const Bytes file = SaveBinary(*m_Source);
    auto loaded = CHierarchy::Create("other");
    SHierarchyLoadParams params;
    params.m_RootOnly = true;
    params.m_KeepReplacer = true;
    ASSERT_TRUE(loaded->LoadFromStream(ReaderOver(file), true, params));
    std::shared_ptr<CHierarchyObject> root = loaded->GetRoot();
    EXPECT_STREQ(root->GetClassName(), "CHierarchyRoot");
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_EQ(loaded->GetObjectCount(), 1u);
    // The reservations of the objects left unread are given back.
    ASSERT_TRUE(params.m_Replacer);
    EXPECT_EQ(params.m_Replacer->GetReservations().size(), m_SavedGuids.size() + 1);
    for (const VELL_GUID& guid : params.m_Replacer->GetReservations())
        EXPECT_FALSE(ObjectTable::Has(guid) && !ObjectTable::Find(guid));

    // The next load reads everything again.
    auto full = CHierarchy::Create("full");
    ASSERT_TRUE(full->LoadFromStream(ReaderOver(file), true));
    EXPECT_EQ(full->GetRoot()->GetChildCount(), 3u);
}

TEST_F(HierarchyFileTest, AGameSaveHoldsSeveralHierarchiesInItsOwnSaver)
{
    auto other = CHierarchy::Create("other");
    other->CreateObject("single", "CHierarchyObject", other->GetRoot());
    const std::string otherExpected = Describe(other->GetRoot());

    auto stream = Util::CreateMemoryStream("game.sav");
    SHierarchySaveContext context;
    context.m_Saver = std::make_shared<CGameSaver>();
    context.m_Writer = Util::CreateStreamWriter(stream, false);
    ASSERT_TRUE(m_Source->SaveToStream(context));
    ASSERT_TRUE(other->SaveToStream(context));
    EXPECT_TRUE(context.m_Saver->IsInitialized()) << "the caller closes its saver";
    ASSERT_TRUE(context.m_Saver->CloseSave());
    const Bytes save = BytesOf(stream);
    EXPECT_EQ(U32At(save, 0), kGameFileMagic) << "not compressed";

    m_Source->Clear(0);
    other->Clear(0);
    CGameLoader loader;
    ASSERT_TRUE(loader.InitLoader(ReaderOver(save)));
    SHierarchyLoadParams params;
    params.m_Loader = &loader;
    auto first = CHierarchy::Create("a");
    auto second = CHierarchy::Create("b");
    ASSERT_TRUE(first->Load("scene.vellmap", true, params));
    ASSERT_TRUE(second->Load("other.vellmap", true, params));
    EXPECT_EQ(Describe(first->GetRoot()), m_Expected);
    EXPECT_EQ(Describe(second->GetRoot()), otherExpected);
    EXPECT_EQ(loader.GetRemaining(), 0u);
}

// A save root must hold exactly one root object; anything else loads nothing
// and is no success.
TEST_F(HierarchyFileTest, ASaveRootWithAnotherObjectCountFails)
{
    auto lone = CHierarchy::Create("lone");
    std::shared_ptr<CHierarchyObject> root = lone->GetRoot();
    const VELL_GUID guid = root->GetGUID();
    for (uint32_t objects : {0u, 2u})
    {
        SCOPED_TRACE(objects);
        auto stream = Util::CreateMemoryStream();
        CGameSaver saver;
        ASSERT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
        saver.BeginChunk(HIERARCHY_CHUNK_ID, 1, false);
        saver.SaveUint32(1);
        saver.SaveGUID(guid);
        saver.SaveUint32(objects);
        for (uint32_t i = 0; i < objects; ++i)
            lone->SaveObjectBinary(saver, *root, true);
        saver.EndChunk();
        ASSERT_TRUE(saver.CloseSave());

        auto target = CHierarchy::Create("target");
        test::ScopedLogCapture log;
        EXPECT_FALSE(target->LoadFromStream(ReaderOver(Pack(BytesOf(stream))), true));
        EXPECT_EQ(target->GetObjectCount(), 0u);
        EXPECT_EQ(log.Count("Failed to load hierarchy target: its save root holds " +
                            std::to_string(objects) + " objects"),
                  1u);
    }

    // The older layout the same way.
    auto legacy = Util::CreateMemoryStream();
    ASSERT_TRUE(lone->SaveLegacy(*Util::CreateStreamWriter(legacy, false), *root));
    Bytes bytes = BytesOf(legacy);
    const size_t countAt = 6 + 4 + 20;
    ASSERT_EQ(U32At(bytes, countAt), 1u);
    bytes[countAt] = 2;
    auto target = CHierarchy::Create("target");
    EXPECT_FALSE(target->LoadFromStream(*ReaderOver(bytes), nullptr));
    EXPECT_EQ(target->GetObjectCount(), 0u);
}

// Damaged files fail with a message and leave a hierarchy that was to be
// cleared as it was.
TEST_F(HierarchyFileTest, DamagedBinaryFilesFailAndKeepTheHierarchy)
{
    const Bytes file = SaveBinary(*m_Source);
    const Bytes data = Unpack(file);

    std::vector<std::pair<std::string, Bytes>> cases;
    cases.emplace_back("empty", Bytes());
    cases.emplace_back("garbage", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    for (size_t cut : {size_t(4), size_t(12), size_t(20), file.size() / 2, file.size() - 1})
        cases.emplace_back("cut at " + std::to_string(cut), Bytes(file.begin(), file.begin() + cut));
    Bytes huge = file;
    const uint32_t declared = 0x7FFFFFFF;
    std::memcpy(huge.data() + 8, &declared, 4);
    cases.emplace_back("huge size", huge);
    Bytes otherChunk = data;
    otherChunk[12] = static_cast<uint8_t>((otherChunk[12] & 0xF0) | SAVEGAME_CHUNK_ID);
    cases.emplace_back("another chunk", Pack(otherChunk));
    Bytes otherVersion = data;
    otherVersion[12] = static_cast<uint8_t>((otherVersion[12] & 0x8F) | (2 << 4));
    cases.emplace_back("another version", Pack(otherVersion));
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        test::ScopedLogCapture log;
        EXPECT_FALSE(m_Source->LoadFromStream(ReaderOver(bytes), true));
        EXPECT_EQ(Describe(m_Source->GetRoot()), m_Expected);
        EXPECT_FALSE(log.Entries().empty());
    }

    // A GUID count beyond the chunk's end: nothing is loaded.
    Bytes guidCount = data;
    const uint32_t many = 0x10000000;
    std::memcpy(guidCount.data() + 12 + 4, &many, 4);
    auto target = CHierarchy::Create("target");
    test::ScopedLogCapture log;
    EXPECT_FALSE(target->LoadFromStream(ReaderOver(Pack(guidCount)), true));
    EXPECT_EQ(target->GetObjectCount(), 0u);
    EXPECT_EQ(log.Count("The GUID list claims 268435456 GUIDs, more than the data holds"), 1u);

    // A root record that claims more children than it holds, read under a
    // parent (the root skipped).
    const VELL_GUID guid = target->MakeGuid();
    auto stream = Util::CreateMemoryStream();
    {
        std::shared_ptr<CRttiClass> fields =
            CRecordsTestNode::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "");
        CGameSaver saver;
        ASSERT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
        saver.BeginChunk(HIERARCHY_CHUNK_ID, 1, false);
        saver.SaveUint32(1);
        saver.SaveGUID(guid);
        saver.SaveUint32(1);
        saver.BeginChunk(OBEJCT_CHUNK_ID, 1, false);
        saver.SaveTypeInfo(*CRecordsTestNode::GetStaticTypeInfoRaw());
        saver.SaveString("top");
        saver.SaveGUID(guid);
        saver.SaveUint8(0);
        fields->Save(saver);
        saver.SaveMultibyteUint32(1000000);
        saver.EndChunk();
        saver.EndChunk();
        ASSERT_TRUE(saver.CloseSave());
    }
    CGameLoader loader;
    ASSERT_TRUE(loader.InitLoader(ReaderOver(BytesOf(stream))));
    std::shared_ptr<CHierarchyObject> slot =
        target->CreateObject("slot", "CHierarchyObject", target->GetRoot());
    target->LoadFromStream(loader, slot);
    EXPECT_EQ(slot->GetChildCount(), 0u);
    EXPECT_EQ(log.Count("Object top claims 1000000 children, more than its record holds"), 1u);
}

TEST_F(HierarchyFileTest, TheOlderLayoutRoundTripsWithAndWithoutItsRoot)
{
    auto stream = Util::CreateMemoryStream();
    std::shared_ptr<CHierarchyObject> root = m_Source->GetRoot();
    ASSERT_TRUE(m_Source->SaveLegacy(*Util::CreateStreamWriter(stream, false), *root));
    const Bytes bytes = BytesOf(stream);
    EXPECT_EQ(bytes[0], HIERARCHY_CHUNK_ID);
    EXPECT_EQ(U32At(bytes, 2), bytes.size());
    EXPECT_EQ(U32At(bytes, 6), m_SavedGuids.size() + 1) << "the transient object's GUID is listed";

    // The whole root into an empty hierarchy (a root bears its hierarchy's name).
    auto whole = CHierarchy::Create("scene");
    ASSERT_TRUE(whole->LoadFromStream(*ReaderOver(bytes), nullptr));
    EXPECT_EQ(Describe(whole->GetRoot()), m_Expected);

    // Under a parent: the root's children only.
    auto host = CHierarchy::Create("host");
    std::shared_ptr<CHierarchyObject> slot = host->CreateObject("slot", "CHierarchyObject", host->GetRoot());
    ASSERT_TRUE(host->LoadFromStream(*ReaderOver(bytes), slot));
    ASSERT_EQ(slot->GetChildCount(), 3u);
    EXPECT_EQ(slot->GetChild(1)->GetName(), "door");

    // Without the root: every top-level object under the parent.
    std::shared_ptr<CHierarchyObject> other =
        host->CreateObject("other", "CHierarchyObject", host->GetRoot());
    auto door = Util::CreateMemoryStream();
    ASSERT_TRUE(m_Source->SaveLegacy(*Util::CreateStreamWriter(door, false), *m_Door));
    SHierarchyLoadParams params;
    params.m_KeepReplacer = true;
    ASSERT_TRUE(host->LoadFromStreamWithoutRoot(*ReaderOver(BytesOf(door)), other, params));
    ASSERT_EQ(other->GetChildCount(), 1u);
    EXPECT_TRUE(At(other, "door.handle.bolt"));
    ASSERT_TRUE(params.m_Replacer);
    EXPECT_TRUE(SameIdentity(params.m_Replacer->Map(m_Door->GetGUID()), other->GetChild(0)->GetGUID()));

    // An unregistered class costs its subtree only, and is reported.
    Bytes patched = bytes;
    Patch(patched, "CRecordsTestLeaf", "CRecordsTestLeaX");
    auto target = CHierarchy::Create("target");
    test::ScopedLogCapture log;
    ASSERT_TRUE(target->LoadFromStream(*ReaderOver(patched), nullptr));
    EXPECT_FALSE(At(target->GetRoot(), "door.handle"));
    EXPECT_TRUE(At(target->GetRoot(), "last"));
    EXPECT_EQ(log.Count("Failed to load object: handle"), 1u);
}

TEST_F(HierarchyFileTest, DamagedOlderLayoutsFailCleanly)
{
    auto stream = Util::CreateMemoryStream();
    ASSERT_TRUE(m_Source->SaveLegacy(*Util::CreateStreamWriter(stream, false), *m_Source->GetRoot()));
    const Bytes bytes = BytesOf(stream);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        auto target = CHierarchy::Create("target");
        test::ScopedLogCapture log;
        EXPECT_FALSE(target->LoadFromStream(*ReaderOver(Bytes(bytes.begin(), bytes.begin() + cut)), nullptr))
            << cut;
        EXPECT_EQ(target->GetObjectCount(), 0u) << cut;
        EXPECT_FALSE(log.Entries().empty()) << cut;
    }

    // Counts larger than the save root: nothing is loaded.
    Bytes objects = bytes;
    const uint32_t many = 0x10000000;
    std::memcpy(objects.data() + 6 + 4 + 20 * (m_SavedGuids.size() + 1), &many, 4);
    auto target = CHierarchy::Create("target");
    std::shared_ptr<CHierarchyObject> slot =
        target->CreateObject("slot", "CHierarchyObject", target->GetRoot());
    test::ScopedLogCapture log;
    EXPECT_FALSE(target->LoadFromStreamWithoutRoot(*ReaderOver(objects), slot));
    EXPECT_EQ(slot->GetChildCount(), 0u);
    EXPECT_EQ(log.Count("Hierarchy target claims 268435456 objects, more than its save root holds"), 1u);
}

TEST_F(HierarchyFileTest, ASaveThatCannotBeWrittenKeepsThePreviousFile)
{
    ASSERT_TRUE(m_Source->Save("scene.vellmap", m_Game.string()));
    ASSERT_TRUE(m_Source->Save("door.vellmap", m_Game.string(), *m_Door));
    const Bytes scene = ReadGameFile("scene.vellmap");
    const Bytes door = ReadGameFile("door.vellmap");
    m_Door->m_Value = 43;
    {
        test::ScopedLogCapture log;
        test::ScopedFileSizeLimit limit(100); // the disk fills up within the document
        EXPECT_FALSE(m_Source->Save("scene.vellmap", m_Game.string()));
        EXPECT_FALSE(m_Source->Save("door.vellmap", m_Game.string(), *m_Door));
    }
    EXPECT_EQ(ReadGameFile("scene.vellmap"), scene);
    EXPECT_EQ(ReadGameFile("door.vellmap"), door);
    auto loaded = CHierarchy::Create("loaded");
    ASSERT_TRUE(loaded->Load("scene.vellmap", true));
    EXPECT_EQ(Describe(loaded->GetRoot()), m_Expected);
}

TEST_F(HierarchyFileTest, FailuresAreReported)
{
    struct SCase
    {
        const char* name;
        std::function<bool(CHierarchy&)> call;
        const char* message;
    };
    const SCase cases[] = {
        {"missing file", [](CHierarchy& h) { return h.Load("levels/missing.vellmap", true); },
         "Failed to load hierarchy: levels/missing.vellmap,"},
        {"missing binary file",
         [](CHierarchy& h) { return h.LoadFromStream(std::string_view("gone.vellbin"), true); },
         "Failed to load hierarchy: gone.vellbin,"},
        {"unparsable XML", [](CHierarchy& h) { return h.Load("broken.vellmap", true); },
         "Failed to crate XML from hierarchy file: broken.vellmap,"},
        {"save outside", [](CHierarchy& h) { return h.Save("a.vellmap", "/nonexistent-root/in/nowhere"); },
         "Failed to save hierarchy: a.vellmap, in path: /nonexistent-root/in/nowhere"},
        {"no output",
         [](CHierarchy& h)
         {
             SHierarchySaveContext context;
             return h.SaveToStream(context);
         },
         "Can't save game - no output stream"},
        {"no root",
         [](CHierarchy& h)
         { return h.SaveToStream(*Util::CreateStreamWriter(Util::CreateMemoryStream(), false)); },
         "Can't save hierarchy empty - it has no root"},
    };
    WriteGameFile("broken.vellmap", Bytes{'<', 'H', 'I'});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto empty = CHierarchy::Create("empty");
        test::ScopedLogCapture log;
        EXPECT_FALSE(c.call(*empty));
        EXPECT_EQ(log.Count(c.message), 1u);
        EXPECT_EQ(empty->GetObjectCount(), 0u);
    }

    // A whole load names the hierarchy after the file, whether it loads or not.
    auto named = CHierarchy::Create("named");
    EXPECT_FALSE(named->Load("levels\\deep/missing.old.vellmap", true));
    EXPECT_EQ(named->GetName(), "missing.old");

    // A document without objects changes nothing, even when asked to clear.
    auto node = CreateXMLNode();
    node->SetName("HIERARCHY");
    EXPECT_FALSE(m_Source->LoadFromNode(*node, true));
    EXPECT_EQ(Describe(m_Source->GetRoot()), m_Expected);

    // Without a file system nothing is read or written.
    HierarchyServices().m_FileSystem = nullptr;
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Source->Load("scene.vellmap", true));
    EXPECT_FALSE(m_Source->Save("scene.vellmap", m_Game.string()));
    EXPECT_EQ(log.Count("Failed to load hierarchy: scene.vellmap,"), 1u);
    EXPECT_EQ(Describe(m_Source->GetRoot()), m_Expected);
}
} // namespace
} // namespace ox
