// Object records in the binary chunk, direct stream and XML forms: round
// trips, GUID replacement with references and trigger connections that follow
// the loaded copy, skipped records, and damaged or hostile records.

#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/GuidReplacer.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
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
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ox
{
namespace
{
using test::As;
using test::Bytes;
using test::BytesOf;
using test::Patch;

enum class EForm
{
    Binary,
    Stream,
    Xml,
};

std::string FormName(const ::testing::TestParamInfo<EForm>& info)
{
    switch (info.param)
    {
    case EForm::Binary:
        return "Binary";
    case EForm::Stream:
        return "Stream";
    case EForm::Xml:
        return "Xml";
    }
    return "Unknown";
}

std::shared_ptr<IStreamReader> RecordReaderOver(const Bytes& bytes)
{
    auto stream = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, nullptr);
    return Util::CreateStreamReader(stream, false);
}

void Append(Bytes& bytes, const void* data, size_t count)
{
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + count);
}

void AppendU32(Bytes& bytes, uint32_t value)
{
    Append(bytes, &value, sizeof(value));
}

void AppendString(Bytes& bytes, const std::string& text)
{
    AppendU32(bytes, uint32_t(text.size()));
    Append(bytes, text.data(), text.size());
}

void AppendGuid(Bytes& bytes, const VELL_GUID& guid)
{
    AppendU32(bytes, guid.m_guid.Data1);
    Append(bytes, &guid.m_guid.Data2, 2);
    Append(bytes, &guid.m_guid.Data3, 2);
    Append(bytes, guid.m_guid.Data4, 8);
    AppendU32(bytes, guid.m_word);
}

// The GUIDs a saved subtree holds, in the writers' order.
void CollectGuids(CHierarchyObject& object, std::vector<VELL_GUID>& out)
{
    out.push_back(object.GetGUID());
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (!child->IsLeftOutOfSave())
            CollectGuids(*child, out);
    }
}

// A binary file with one hierarchy chunk holding what the body writes.
Bytes WriteHierarchyChunk(const std::function<void(CGameSaver&)>& body)
{
    auto stream = Util::CreateMemoryStream();
    CGameSaver saver;
    EXPECT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
    saver.BeginChunk(HIERARCHY_CHUNK_ID, 1, false);
    body(saver);
    saver.EndChunk();
    EXPECT_TRUE(saver.CloseSave());
    return BytesOf(stream);
}

// The GUID list, then what the body writes.
Bytes WriteBinary(const std::vector<VELL_GUID>& guids, const std::function<void(CGameSaver&)>& body)
{
    return WriteHierarchyChunk(
        [&](CGameSaver& saver)
        {
            saver.SaveUint32(uint32_t(guids.size()));
            for (const VELL_GUID& guid : guids)
                saver.SaveGUID(guid);
            body(saver);
        });
}

// The head of a binary record written by hand; the caller writes the
// children and ends the chunk.
void BeginBinaryRecord(CGameSaver& saver, CRttiClass& data, const std::string& name, const VELL_GUID& guid,
                       uint8_t flags, uint32_t childCount)
{
    saver.BeginChunk(OBEJCT_CHUNK_ID, 1, false);
    saver.SaveTypeInfo(*data.GetTypeInfoRaw());
    saver.SaveString(name);
    saver.SaveGUID(guid);
    saver.SaveUint8(flags);
    data.Save(saver);
    saver.SaveMultibyteUint32(childCount);
}

// What a load produced.
struct SLoaded
{
    std::shared_ptr<CHierarchyObject> m_Object;
    std::shared_ptr<CGuidReplacer> m_Replacer;
};

// Drives the writers and readers the way the file loaders do.
Bytes SaveRecord(EForm form, CHierarchy& hierarchy, CHierarchyObject& object)
{
    switch (form)
    {
    case EForm::Binary:
    {
        std::vector<VELL_GUID> guids;
        CollectGuids(object, guids);
        return WriteBinary(guids,
                           [&](CGameSaver& saver) { hierarchy.SaveObjectBinary(saver, object, true); });
    }
    case EForm::Stream:
    {
        auto stream = Util::CreateMemoryStream();
        EXPECT_TRUE(hierarchy.SaveSubtreeStream(*Util::CreateStreamWriter(stream, false), object));
        return BytesOf(stream);
    }
    case EForm::Xml:
    {
        // Through the text, so that what is written is what a file holds.
        auto node = CreateXMLNode();
        node->SetName("HIERARCHY");
        EXPECT_TRUE(hierarchy.SaveSubtreeXml(*node, object));
        auto stream = Util::CreateMemoryStream();
        EXPECT_TRUE(node->SaveToStream(Util::CreateStreamWriter(stream, false)));
        return BytesOf(stream);
    }
    }
    return {};
}

SLoaded LoadRecord(EForm form, CHierarchy& hierarchy, const Bytes& bytes,
                   const std::shared_ptr<CHierarchyObject>& parent)
{
    SCloneContext context;
    context.m_WantReplacer = true;
    switch (form)
    {
    case EForm::Binary:
    {
        CGameLoader loader;
        uint8_t version = 0;
        if (!loader.InitLoader(RecordReaderOver(bytes)) || !loader.OpenChunk(HIERARCHY_CHUNK_ID, version))
            return {};
        std::shared_ptr<CGuidReplacer> replacer = hierarchy.CreateGuidReplacer(loader);
        if (!replacer)
            return {};
        std::shared_ptr<CHierarchyObject> object = hierarchy.DoLoadFromStream(loader, parent, replacer);
        loader.EndChunk();
        if (object)
            hierarchy.DoCallOnLoad(*object, *replacer);
        hierarchy.ReleaseReservations(*replacer);
        return {object, replacer};
    }
    case EForm::Stream:
    {
        std::shared_ptr<CHierarchyObject> object =
            hierarchy.LoadSubtreeStream(*RecordReaderOver(bytes), parent, context);
        return {object, context.m_Replacer};
    }
    case EForm::Xml:
    {
        std::shared_ptr<IXMLNode> node = LoadXMLNode(RecordReaderOver(bytes));
        if (!node)
            return {};
        std::shared_ptr<CHierarchyObject> object = hierarchy.LoadSubtreeXml(*node, parent, context);
        return {object, context.m_Replacer};
    }
    }
    return {};
}

// Every reservation of the load was taken by an object or given back.
::testing::AssertionResult NoReservationLeft(const CGuidReplacer& replacer)
{
    for (const VELL_GUID& guid : replacer.GetReservations())
    {
        if (ObjectTable::Has(guid) && !ObjectTable::Find(guid))
            return ::testing::AssertionFailure() << "still reserved: " << GuidToString(guid);
    }
    return ::testing::AssertionSuccess();
}

size_t ChainDepth(const std::shared_ptr<CHierarchyObject>& top)
{
    size_t depth = 0;
    for (CHierarchyObject* node = top.get(); node; node = node->GetChildRaw(0))
        ++depth;
    return depth;
}

// The source scene:
//   root: lamp, door (hidden, value 42): handle -> plain, knob (leaf) -> bolt, temp (left out)
// handle refers to lamp (outside the door) and pings it; knob refers to
// handle (inside) and pings it.
class RecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Source = CHierarchy::Create("source");
        auto root = m_Source->GetRoot();
        m_Lamp = Make<CRecordsTestNode>(*m_Source, "lamp", root);
        m_Door = Make<CRecordsTestNode>(*m_Source, "door", root);
        m_Door->m_Value = 42;
        m_Door->SetHidden(true);
        m_Handle = Make<CRecordsTestNode>(*m_Source, "handle", m_Door);
        Make<CHierarchyObject>(*m_Source, "plain", m_Handle);
        m_Knob = Make<CRecordsTestLeaf>(*m_Source, "knob", m_Door);
        Make<CHierarchyObject>(*m_Source, "bolt", m_Knob);
        auto temp = Make<CRecordsTestNode>(*m_Source, "temp", m_Door);
        temp->LeaveOutOfSave();
        m_Handle->m_Target =
            reference_ptr<CHierarchyObject>(std::static_pointer_cast<CHierarchyObject>(m_Lamp));
        m_Knob->m_Target =
            reference_ptr<CHierarchyObject>(std::static_pointer_cast<CHierarchyObject>(m_Handle));
        ASSERT_TRUE(m_Handle->ConnectTriggerTo("OnPing", m_Lamp, "Ping"));
        ASSERT_TRUE(m_Knob->ConnectTriggerTo("OnPing", m_Handle, "Ping"));
    }

    template <class T>
    static std::shared_ptr<T> Make(CHierarchy& hierarchy, const std::string& name,
                                   const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto object = As<T>(hierarchy.CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
        EXPECT_TRUE(object) << name;
        return object;
    }

    std::shared_ptr<CHierarchy> m_Source;
    std::shared_ptr<CRecordsTestNode> m_Lamp;
    std::shared_ptr<CRecordsTestNode> m_Door;
    std::shared_ptr<CRecordsTestNode> m_Handle;
    std::shared_ptr<CRecordsTestLeaf> m_Knob;
};

class RecordsFormTest : public RecordsTest, public ::testing::WithParamInterface<EForm>
{
};

INSTANTIATE_TEST_SUITE_P(Forms, RecordsFormTest, ::testing::Values(EForm::Binary, EForm::Stream, EForm::Xml),
                         FormName);

TEST_P(RecordsFormTest, LoadingBesideTheSourceGivesFreshGuidsThatReferencesFollow)
{
    const Bytes record = SaveRecord(GetParam(), *m_Source, *m_Door);
    auto target = CHierarchy::Create("target");
    target->SetInstanceNumber(7);
    const SLoaded loaded = LoadRecord(GetParam(), *target, record, target->GetRoot());
    auto door = As<CRecordsTestNode>(loaded.m_Object);
    ASSERT_TRUE(door);
    ASSERT_TRUE(loaded.m_Replacer);

    EXPECT_EQ(door->GetName(), "door");
    EXPECT_TRUE(door->IsHidden());
    EXPECT_EQ(door->m_Value, 42);
    ASSERT_EQ(door->GetChildCount(), 2u) << "the child left out of saves is neither written nor counted";
    auto handle = As<CRecordsTestNode>(door->GetChild(0));
    auto knob = As<CRecordsTestLeaf>(door->GetChild(1));
    ASSERT_TRUE(handle);
    ASSERT_TRUE(knob);
    EXPECT_EQ(handle->GetName(), "handle");
    EXPECT_FALSE(handle->IsHidden());
    ASSERT_EQ(handle->GetChildCount(), 1u);
    EXPECT_EQ(handle->GetChild(0)->GetName(), "plain");
    ASSERT_EQ(knob->GetChildCount(), 1u);
    EXPECT_EQ(knob->GetChild(0)->GetName(), "bolt");

    // Every GUID was taken by the source: all are fresh, and the replacer
    // says where each went.
    EXPECT_FALSE(SameIdentity(door->GetGUID(), m_Door->GetGUID()));
    EXPECT_FALSE(SameIdentity(knob->GetGUID(), m_Knob->GetGUID()));
    EXPECT_EQ(door->GetGUID().m_word, 7u) << "the loading hierarchy's instance number";
    EXPECT_TRUE(SameIdentity(loaded.m_Replacer->Map(m_Door->GetGUID()), door->GetGUID()));
    EXPECT_TRUE(SameIdentity(loaded.m_Replacer->Map(m_Handle->GetGUID()), handle->GetGUID()));
    EXPECT_EQ(target->FindObjectByGuid(door->GetGUID()), door);

    // Inside the record references and connections follow the copy; outside
    // they keep their targets.
    EXPECT_TRUE(SameIdentity(knob->m_Target.GetGuid(), handle->GetGUID()));
    EXPECT_EQ(knob->m_Target.lock(), handle);
    EXPECT_TRUE(SameIdentity(handle->m_Target.GetGuid(), m_Lamp->GetGUID()));
    EXPECT_EQ(knob->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(handle->m_Pings, 1);
    EXPECT_EQ(m_Handle->m_Pings, 0);
    EXPECT_EQ(handle->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(m_Lamp->m_Pings, 1);

    // Loaded objects are told once and wait for play to construct them.
    EXPECT_EQ(door->m_Loads, 1);
    EXPECT_EQ(knob->m_Loads, 1);
    EXPECT_FALSE(door->WasConstructed());
    EXPECT_TRUE(NoReservationLeft(*loaded.m_Replacer));
}

TEST_P(RecordsFormTest, AChildlessRecordOver64KiBRoundTrips)
{
    // 70,000 characters: more than a small chunk's 0xFFFF bytes.
    const std::string text = test::LongText(70000);
    m_Lamp->m_Text = text;
    const Bytes record = SaveRecord(GetParam(), *m_Source, *m_Lamp);
    if (GetParam() == EForm::Binary)
    {
        // After the file header (12), the hierarchy chunk's header (4), the
        // GUID count (4) and the one GUID (16): the large header (id 2,
        // version 1, no small flag) and the record's 24-bit size.
        ASSERT_GT(record.size(), 40u);
        EXPECT_EQ(record[36], 0x12);
        EXPECT_GT(record[37] | record[38] << 8 | record[39] << 16, 0xFFFF);
    }
    auto target = CHierarchy::Create("target");
    const SLoaded loaded = LoadRecord(GetParam(), *target, record, target->GetRoot());
    auto lamp = As<CRecordsTestNode>(loaded.m_Object);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->m_Text, text);

    // A record that fits keeps the small header.
    if (GetParam() == EForm::Binary)
    {
        m_Lamp->m_Text = "short";
        const Bytes small = SaveRecord(GetParam(), *m_Source, *m_Lamp);
        ASSERT_GT(small.size(), 36u);
        EXPECT_EQ(small[36], 0x92);
    }
}

TEST_P(RecordsFormTest, ReloadingAfterTheSourceIsGoneKeepsTheGuids)
{
    const Bytes record = SaveRecord(GetParam(), *m_Source, *m_Door);
    const VELL_GUID doorGuid = m_Door->GetGUID();
    const VELL_GUID handleGuid = m_Handle->GetGUID();
    m_Source->RemoveObject(m_Door);
    ASSERT_FALSE(ObjectTable::Has(doorGuid));

    const SLoaded loaded = LoadRecord(GetParam(), *m_Source, record, m_Source->GetRoot());
    auto door = As<CRecordsTestNode>(loaded.m_Object);
    ASSERT_TRUE(door);
    EXPECT_EQ(loaded.m_Replacer->GetSize(), 0u);
    EXPECT_TRUE(SameIdentity(door->GetGUID(), doorGuid));
    auto knob = As<CRecordsTestLeaf>(door->FindChild("knob"));
    ASSERT_TRUE(knob);
    EXPECT_TRUE(SameIdentity(knob->m_Target.GetGuid(), handleGuid));
    EXPECT_EQ(knob->m_Target.lock(), door->FindChild("handle"));
}

TEST_P(RecordsFormTest, AGuidHeldTwiceLoadsTheFirstRecordAndReleasesTheSpareReservation)
{
    const VELL_GUID knobGuid = m_Knob->GetGUID();
    m_Knob->SetGUID(m_Handle->GetGUID());
    const Bytes record = SaveRecord(GetParam(), *m_Source, *m_Door);
    m_Knob->SetGUID(knobGuid);

    auto target = CHierarchy::Create("target");
    test::ScopedLogCapture log;
    const SLoaded loaded = LoadRecord(GetParam(), *target, record, target->GetRoot());
    ASSERT_TRUE(loaded.m_Object);
    ASSERT_EQ(loaded.m_Object->GetChildCount(), 1u) << "the second record is skipped with its subtree";
    EXPECT_EQ(loaded.m_Object->GetChild(0)->GetName(), "handle");
    bool reported = false;
    for (const test::LogEntry& entry : log.Entries())
        reported |= entry.message.find("already exists in hierarchy target. Skipping") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(NoReservationLeft(*loaded.m_Replacer));
}

TEST_P(RecordsFormTest, AnUnregisteredClassLosesOnlyItsSubtree)
{
    Bytes record = SaveRecord(GetParam(), *m_Source, *m_Door);
    Patch(record, "CRecordsTestLeaf", "CRecordsTestLeaX");
    auto target = CHierarchy::Create("target");
    test::ScopedLogCapture log;
    const SLoaded loaded = LoadRecord(GetParam(), *target, record, target->GetRoot());
    ASSERT_TRUE(loaded.m_Object);
    ASSERT_EQ(loaded.m_Object->GetChildCount(), 1u);
    EXPECT_EQ(loaded.m_Object->GetChild(0)->GetName(), "handle");
    EXPECT_EQ(loaded.m_Object->GetChild(0)->GetChildCount(), 1u);
    // The binary form names classes through its dictionary: a class that no
    // longer resolves is skipped silently.
    EXPECT_EQ(log.Count("Failed to load object: knob"), GetParam() == EForm::Binary ? 0u : 1u);
    EXPECT_TRUE(NoReservationLeft(*loaded.m_Replacer)) << "the GUIDs of knob and bolt are given back";
}

// The chunk loader caps the nesting of the binary form itself.
TEST_F(RecordsTest, NestingIsCappedAt256Levels)
{
    std::shared_ptr<CHierarchyObject> top = m_Source->CreateObject("level", "CHierarchyObject", nullptr);
    std::shared_ptr<CHierarchyObject> last = top;
    for (int i = 1; i < 300; ++i)
        last = m_Source->CreateObject("level", "CHierarchyObject", last);
    for (EForm form : {EForm::Stream, EForm::Xml})
    {
        SCOPED_TRACE(form == EForm::Xml ? "xml" : "stream");
        const Bytes record = SaveRecord(form, *m_Source, *top);
        auto target = CHierarchy::Create("target");
        test::ScopedLogCapture log;
        const SLoaded loaded = LoadRecord(form, *target, record, nullptr);
        ASSERT_TRUE(loaded.m_Object);
        EXPECT_EQ(ChainDepth(loaded.m_Object), 256u);
        EXPECT_EQ(log.Count("Object level is nested deeper than 256 levels. Skipping"), 1u);
        EXPECT_TRUE(NoReservationLeft(*loaded.m_Replacer));
    }
}

TEST_F(RecordsTest, XmlWritesAttributesInOrderAndDropsAnEmptySchema)
{
    const Bytes record = SaveRecord(EForm::Xml, *m_Source, *m_Door);
    const std::string text(record.begin(), record.end());
    EXPECT_NE(text.find("<OBJECT CLASSNAME=\"CRecordsTestNode\" GUID=\"" + GuidToString(m_Door->GetGUID()) +
                        "\" HIDDEN=\"1\" NAME=\"door\">"),
              std::string::npos)
        << text;
    auto node = LoadXMLNode(RecordReaderOver(record));
    ASSERT_TRUE(node);
    auto door = node->FindChild("OBJECT");
    ASSERT_TRUE(door);
    EXPECT_TRUE(door->FindChild("SCHEMA"));
    auto plain = door->FindChild("OBJECT")->FindChild("OBJECT");
    ASSERT_TRUE(plain);
    EXPECT_STREQ(plain->GetAttribute("NAME"), "plain");
    EXPECT_FALSE(plain->FindChild("SCHEMA")) << "an object with default values has no SCHEMA element";
    EXPECT_FALSE(plain->HasAttribute("HIDDEN"));
}

TEST_F(RecordsTest, EditorOnlyRecordsLoadInEditModeOnly)
{
    // XML: the attribute marks the record whatever its value.
    Bytes xml = SaveRecord(EForm::Xml, *m_Source, *m_Door);
    std::string text(xml.begin(), xml.end());
    const size_t at = text.find(" NAME=\"knob\"");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, " EDITORONLY=\"0\"");
    xml.assign(text.begin(), text.end());

    // Binary: flag bit 1 on a record with a child.
    auto data = CRecordsTestNode::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "");
    const VELL_GUID top = m_Source->MakeGuid();
    const VELL_GUID marked = m_Source->MakeGuid();
    const VELL_GUID below = m_Source->MakeGuid();
    const VELL_GUID sibling = m_Source->MakeGuid();
    const Bytes binary = WriteBinary({top, marked, below, sibling},
                                     [&](CGameSaver& saver)
                                     {
                                         BeginBinaryRecord(saver, *data, "door", top, 0, 2);
                                         BeginBinaryRecord(saver, *data, "knob", marked, 0x2, 1);
                                         BeginBinaryRecord(saver, *data, "bolt", below, 0, 0);
                                         saver.EndChunk();
                                         saver.EndChunk();
                                         BeginBinaryRecord(saver, *data, "handle", sibling, 0, 0);
                                         saver.EndChunk();
                                         saver.EndChunk();
                                     });

    struct SCase
    {
        EForm form;
        const Bytes* record;
    };
    for (const SCase& c : {SCase{EForm::Xml, &xml}, SCase{EForm::Binary, &binary}})
    {
        SCOPED_TRACE(c.form == EForm::Xml ? "xml" : "binary");
        auto game = CHierarchy::Create("game");
        test::ScopedLogCapture log;
        const SLoaded played = LoadRecord(c.form, *game, *c.record, game->GetRoot());
        ASSERT_TRUE(played.m_Object);
        EXPECT_FALSE(played.m_Object->FindChild("knob"));
        EXPECT_TRUE(played.m_Object->FindChild("handle"));
        EXPECT_TRUE(log.Entries().empty()) << "skipped silently";
        EXPECT_TRUE(NoReservationLeft(*played.m_Replacer));

        auto editor = CHierarchy::Create("editor", true);
        const SLoaded edited = LoadRecord(c.form, *editor, *c.record, editor->GetRoot());
        ASSERT_TRUE(edited.m_Object);
        auto knob = edited.m_Object->FindChild("knob");
        ASSERT_TRUE(knob);
        EXPECT_TRUE(knob->FindChild("bolt"));
    }

    // The XML loader in edit mode remembers where a replaced GUID came from.
    auto editor = CHierarchy::Create("editor", true);
    const SLoaded edited = LoadRecord(EForm::Xml, *editor, xml, editor->GetRoot());
    ASSERT_TRUE(edited.m_Object);
    auto origin = editor->m_GuidOrigins.find(edited.m_Object->GetGUID());
    ASSERT_NE(origin, editor->m_GuidOrigins.end());
    EXPECT_TRUE(SameIdentity(origin->second, m_Door->GetGUID()));
}

TEST_F(RecordsTest, HiddenIsOnlyXmlOneAndAnyNonZeroStreamByte)
{
    auto guid = [&] { return GuidToString(m_Source->MakeGuid()); };
    const std::string xml = "<HIERARCHY><OBJECT CLASSNAME=\"CHierarchyObject\" GUID=\"" + guid() +
                            "\" NAME=\"top\">"
                            "<OBJECT CLASSNAME=\"CHierarchyObject\" GUID=\"" +
                            guid() + "\" NAME=\"zero\" HIDDEN=\"0\"/>" +
                            "<OBJECT CLASSNAME=\"CHierarchyObject\" GUID=\"" + guid() +
                            "\" NAME=\"absent\"/>"
                            "<OBJECT CLASSNAME=\"CHierarchyObject\" GUID=\"" +
                            guid() + "\" NAME=\"one\" HIDDEN=\"1\"/>" + "</OBJECT></HIERARCHY>";
    auto target = CHierarchy::Create("target");
    const SLoaded loaded = LoadRecord(EForm::Xml, *target, Bytes(xml.begin(), xml.end()), nullptr);
    ASSERT_TRUE(loaded.m_Object);
    ASSERT_EQ(loaded.m_Object->GetChildCount(), 3u);
    EXPECT_FALSE(loaded.m_Object->FindChild("zero")->IsHidden());
    EXPECT_FALSE(loaded.m_Object->FindChild("absent")->IsHidden());
    EXPECT_TRUE(loaded.m_Object->FindChild("one")->IsHidden());

    auto single = m_Source->CreateObject("single", "CHierarchyObject", nullptr);
    for (uint8_t hidden : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(0xFF)})
    {
        Bytes record = SaveRecord(EForm::Stream, *m_Source, *single);
        // GUID list, record header, name, class name, GUID: then the byte.
        const size_t at = 4 + 20 + 6 + 4 + std::strlen("single") + 4 + std::strlen("CHierarchyObject") + 20;
        ASSERT_LT(at, record.size());
        record[at] = hidden;
        auto other = CHierarchy::Create("other");
        const SLoaded streamed = LoadRecord(EForm::Stream, *other, record, nullptr);
        ASSERT_TRUE(streamed.m_Object);
        EXPECT_EQ(streamed.m_Object->IsHidden(), hidden != 0) << int(hidden);
    }
}

TEST_F(RecordsTest, DamagedStreamRecordsFailCleanly)
{
    const Bytes record = SaveRecord(EForm::Stream, *m_Source, *m_Door);
    std::vector<VELL_GUID> guids;
    CollectGuids(*m_Door, guids);
    const size_t guidListEnd = 4 + 20 * guids.size();

    // Cut anywhere: nothing before the records end, at most a part after.
    for (size_t cut = 0; cut < record.size(); ++cut)
    {
        auto target = CHierarchy::Create("target");
        test::ScopedLogCapture log;
        const SLoaded loaded = LoadRecord(EForm::Stream, *target, Bytes(record.begin(), record.begin() + cut),
                                          target->GetRoot());
        EXPECT_FALSE(loaded.m_Object) << cut;
        EXPECT_EQ(target->GetRoot()->GetChildCount(), 0u) << cut;
        EXPECT_FALSE(log.Entries().empty()) << cut;
        if (cut >= guidListEnd)
        {
            EXPECT_TRUE(NoReservationLeft(*loaded.m_Replacer)) << cut;
        }
    }

    // A GUID count past the end of the stream.
    Bytes oversized = record;
    const uint32_t huge = 0xFFFFFFFFu;
    std::memcpy(oversized.data(), &huge, 4);
    auto target = CHierarchy::Create("target");
    test::ScopedLogCapture log;
    EXPECT_FALSE(LoadRecord(EForm::Stream, *target, oversized, target->GetRoot()).m_Object);
    EXPECT_EQ(log.Count("The GUID list claims 4294967295 GUIDs, more than the stream holds"), 1u);
}

TEST_F(RecordsTest, DamagedStreamChildListsKeepTheParent)
{
    auto data = CRecordsTestNode::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "");
    Bytes objectData;
    {
        auto stream = Util::CreateMemoryStream();
        uint32_t bytes = 0;
        ASSERT_TRUE(data->Save(*Util::CreateStreamWriter(stream, false), bytes));
        objectData = BytesOf(stream);
    }
    // A record with the given child count and the given bytes after it.
    auto record = [&](const VELL_GUID& guid, uint32_t childCount, const Bytes& children)
    {
        Bytes out = {OBEJCT_CHUNK_ID, 1, 0, 0, 0, 0};
        AppendString(out, "top");
        AppendString(out, "CRecordsTestNode");
        AppendGuid(out, guid);
        out.push_back(0);
        out.insert(out.end(), objectData.begin(), objectData.end());
        AppendU32(out, childCount);
        out.insert(out.end(), children.begin(), children.end());
        const uint32_t size = uint32_t(out.size());
        std::memcpy(out.data() + 2, &size, 4);
        return out;
    };
    // A child whose size runs past its parent's end.
    const Bytes runaway = {OBEJCT_CHUNK_ID, 1, 0xFF, 0xFF, 0, 0, 1, 2, 3};
    struct SCase
    {
        uint32_t count;
        Bytes children;
        const char* message;
    };
    const SCase cases[] = {
        {0x10000000u, {}, "Object top claims 268435456 children, more than its record holds"},
        {1, runaway, "Corrupt child record 0 of object top"},
    };
    for (const SCase& c : cases)
    {
        const VELL_GUID guid = m_Source->MakeGuid();
        Bytes file;
        AppendU32(file, 1);
        AppendGuid(file, guid);
        const Bytes body = record(guid, c.count, c.children);
        file.insert(file.end(), body.begin(), body.end());
        auto target = CHierarchy::Create("target");
        test::ScopedLogCapture log;
        const SLoaded loaded = LoadRecord(EForm::Stream, *target, file, nullptr);
        ASSERT_TRUE(loaded.m_Object) << c.message;
        EXPECT_EQ(loaded.m_Object->GetChildCount(), 0u);
        EXPECT_EQ(log.Count(c.message), 1u) << c.message;
    }
}

TEST_F(RecordsTest, DamagedBinaryCountsFailCleanly)
{
    auto data = CRecordsTestNode::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "");
    const VELL_GUID guid = m_Source->MakeGuid();
    const Bytes children = WriteBinary({guid},
                                       [&](CGameSaver& saver)
                                       {
                                           BeginBinaryRecord(saver, *data, "top", guid, 0, 1000000);
                                           saver.EndChunk();
                                       });
    auto target = CHierarchy::Create("target");
    {
        test::ScopedLogCapture log;
        const SLoaded loaded = LoadRecord(EForm::Binary, *target, children, nullptr);
        ASSERT_TRUE(loaded.m_Object);
        EXPECT_EQ(loaded.m_Object->GetChildCount(), 0u);
        EXPECT_EQ(log.Count("Object top claims 1000000 children, more than its record holds"), 1u);
    }

    // A GUID count larger than the chunk: no replacer, nothing loaded.
    const Bytes guids = WriteHierarchyChunk(
        [&](CGameSaver& saver)
        {
            saver.SaveUint32(0x7FFFFFFF);
            BeginBinaryRecord(saver, *data, "top", guid, 0, 0);
            saver.EndChunk();
        });
    test::ScopedLogCapture log;
    EXPECT_FALSE(LoadRecord(EForm::Binary, *target, guids, nullptr).m_Object);
    EXPECT_EQ(log.Count("The GUID list claims 2147483647 GUIDs, more than the data holds"), 1u);
}

TEST_F(RecordsTest, AnXmlRecordThatThePrePassDidNotSeeIsRefused)
{
    auto element = CreateXMLNode();
    element->SetName("OBJECT");
    element->SetAttribute("CLASSNAME", "CHierarchyObject");
    element->SetAttribute("GUID", GuidToString(m_Source->MakeGuid()));
    element->SetAttribute("NAME", "stray");
    auto target = CHierarchy::Create("target");
    test::ScopedLogCapture log;
    EXPECT_FALSE(target->DoLoadNode(*element, nullptr, std::make_shared<CGuidReplacer>()));
    EXPECT_EQ(log.Count("Failed to load object! Wrong GUID! This should't happen!"), 1u);
}

TEST(RecordsFileNameTest, BinaryTwinOfAMapFile)
{
    EXPECT_EQ(CHierarchy::GetBinaryFileName("scene.vellmap"), "scene.vellbin");
    EXPECT_EQ(CHierarchy::GetBinaryFileName("levels/a.vellmap"), "levels/a.vellbin");
    EXPECT_EQ(CHierarchy::GetBinaryFileName("scene.xml"), "");
    EXPECT_EQ(CHierarchy::GetBinaryFileName(""), "");
}
} // namespace
} // namespace ox
