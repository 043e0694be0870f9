// Object records: an object with its subtree in the binary chunk form, the
// direct stream form and the XML form, the GUID pre-passes that keep every
// loaded GUID unique in the process, and the pass after loading that remaps
// references and tells the objects that they were loaded.
//
// Records come from files, so every reader treats them as untrusted: counts
// are checked against the bytes that remain before anything is allocated or
// looped over, a direct-stream record is parsed inside its own bytes only,
// and record nesting is capped so that a hostile file cannot exhaust the
// stack.

#include "HierarchyAndObjects/Hierarchy.h"

#include "FunctionInfo/Function.h"
#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyFileSupport.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "InlineList.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionCaller.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/GameTextSaver.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"
#include "RTTI/StreamRecord.h"
#include "RTTI/ValueText.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace ox
{
namespace
{
constexpr uint8_t kObjectRecordVersion = 1;
constexpr uint8_t kRecordHidden = 0x01;
constexpr uint8_t kRecordEditorOnly = 0x02;
// Deeper records are skipped with their subtrees: real scenes stay far below,
// and the readers recurse once per level.
constexpr int kMaxRecordDepth = 256;
// The smallest chunk: a one-byte header and a two-byte size.
constexpr uint32_t kMinChunkBytes = 3;
constexpr uint32_t kBinaryGuidBytes = 16;
constexpr uint32_t kStreamGuidBytes = 20;
// Variant kinds of an object reference and a vector of them.
constexpr uint32_t kReferenceKind = 7;
constexpr uint32_t kReferenceVectorKind = 0x87;

const char* const kRecordsLoadFromStream = "ox::CHierarchy::DoLoadFromStream";
const char* const kLoadNode = "ox::CHierarchy::DoLoadNode";
const char* const kCreateGuidReplacer = "ox::CHierarchy::CreateGuidReplacer";
const char* const kSaveObjectToStream = "ox::CHierarchy::SaveObjectToStream";

SLoadContext MakeLoadContext(const CHierarchy& hierarchy, const std::shared_ptr<CGuidReplacer>& replacer)
{
    SLoadContext context;
    context.m_CounterWord = hierarchy.GetInstanceNumber();
    context.m_GuidReplacer = replacer ? &replacer->GetMap() : nullptr;
    return context;
}

// The children that the writers store: those not left out of saves, in order.
using SavedChildren = TInlineList<CHierarchyObject*, 100>;

void GatherSavedChildren(const CHierarchyObject& object, bool recursive, SavedChildren& out)
{
    if (!recursive)
        return;
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (child && !child->IsLeftOutOfSave())
            out.Add(child);
    }
}

// Reserves one GUID read by a pre-pass, or maps it to a fresh reserved one
// when the object table already holds it. The caller holds the table's lock.
void ReserveLoadedGuid(const CHierarchy& hierarchy, VELL_GUID guid, CGuidReplacer& replacer)
{
    guid.m_word = hierarchy.GetInstanceNumber();
    if (ObjectTable::Has(guid))
    {
        const VELL_GUID fresh = hierarchy.MakeGuid();
        ObjectTable::Reserve(fresh);
        replacer.AddReservation(fresh);
        replacer.Set(guid, fresh);
    }
    else
    {
        ObjectTable::Reserve(guid);
        replacer.AddReservation(guid);
    }
}

// The bytes between the reader's position and its stream's end, when the
// stream knows them.
uint64_t RemainingInStream(IStreamReader& reader)
{
    std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream || !stream->IsSeekable())
        return std::numeric_limits<uint64_t>::max();
    const uint32_t size = stream->GetSize();
    const uint32_t position = stream->Tell();
    return position <= size ? size - position : 0;
}

void CollectSavedGuids(CHierarchyObject& object, std::vector<VELL_GUID>& out)
{
    out.push_back(object.GetGUID());
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (child && !child->IsLeftOutOfSave())
            CollectSavedGuids(*child, out);
    }
}

void RemapObjectReferences(CHierarchyObject& object, const CGuidReplacer& replacer)
{
    CRttiClass& base = object;
    if (const CClassTypeInfo* type = base.GetTypeInfoRaw())
    {
        for (const std::shared_ptr<CClassField>& field : type->GetFields())
        {
            if (!field)
                continue;
            const uint32_t kind = field->GetVariantKind();
            if (kind == kReferenceKind || kind == kReferenceVectorKind)
                field->RemapReferences(&base, replacer.GetMap());
        }
    }
    for (std::shared_ptr<CTrigger> trigger = base.GetTriggers().GetFirst(); trigger;
         trigger = trigger->GetNext())
    {
        for (size_t i = 0; i < trigger->GetConnectionCount(); ++i)
        {
            std::shared_ptr<FunctionBase> connection = trigger->GetConnection(i);
            CallerBase* caller = connection ? connection->GetCaller() : nullptr;
            if (caller)
                caller->SetTarget(replacer.Map(caller->GetTarget()));
        }
    }
}

// The end of a subtree load, with the replacer handed to the context when it
// asks for it.
void FinishSubtreeLoad(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& object,
                       const std::shared_ptr<CGuidReplacer>& replacer, SCloneContext& context)
{
    SHierarchyLoadParams params;
    params.m_KeepReplacer = context.m_WantReplacer;
    FinishHierarchyLoad(hierarchy, {object}, replacer, params);
    if (context.m_WantReplacer)
        context.m_Replacer = params.m_Replacer;
}
} // namespace

void LoadChildChunks(CGameLoader& loader, const char* function, const std::string& owner,
                     const std::function<void()>& loadOne)
{
    uint32_t count = 0;
    if (!loader.LoadMultibyteUint32(count))
        return;
    // Every child record takes at least a chunk header.
    if (count > loader.GetRemaining() / kMinChunkBytes)
    {
        OX_LOG_ERROR(function, 1, "Object %s claims %u children, more than its record holds", owner.c_str(),
                     count);
        return;
    }
    for (uint32_t i = 0; i < count && !loader.HasFailed(); ++i)
        loadOne();
}

bool LoadObjectRecordList(rtti::CByteCursor& body, uint32_t count, const char* function,
                          const std::string& owner, bool topLevel,
                          const std::function<void(IStreamReader&, uint32_t)>& load)
{
    if (count > body.GetRemaining() / rtti::kStreamRecordHeaderSize)
    {
        if (topLevel)
            OX_LOG_ERROR(function, 1, "Hierarchy %s claims %u objects, more than its save root holds",
                         owner.c_str(), count);
        else
            OX_LOG_ERROR(function, 1, "Object %s claims %u children, more than its record holds",
                         owner.c_str(), count);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        rtti::CByteCursor probe = body;
        rtti::SStreamRecordHeader header;
        rtti::CByteCursor record;
        if (!probe.TakeRecord(header, record))
        {
            if (topLevel)
                OX_LOG_ERROR(function, 1, "Corrupt object record %u of hierarchy %s", i, owner.c_str());
            else
                OX_LOG_ERROR(function, 1, "Corrupt child record %u of object %s", i, owner.c_str());
            return false;
        }
        if (std::shared_ptr<IStreamReader> reader = rtti::CreateSpanReader(body.GetCurrent(), header.m_Size))
            load(*reader, header.m_Size);
        body = probe;
    }
    return true;
}

// ---- Writers ---------------------------------------------------------------------

void CHierarchy::SaveObjectBinary(CGameSaver& saver, CHierarchyObject& object, bool recursive)
{
    SavedChildren children;
    GatherSavedChildren(object, recursive, children);

    // A record without children is marked small, unless it outgrows the
    // small header (a long text, say).
    if (children.Empty())
        saver.BeginChunkSmallIfFits(OBEJCT_CHUNK_ID, kObjectRecordVersion);
    else
        saver.BeginChunk(OBEJCT_CHUNK_ID, kObjectRecordVersion, false);
    if (const CClassTypeInfo* type = object.GetTypeInfoRaw())
        saver.SaveTypeInfo(*type);
    else
        saver.Fail("an object without a class can't be saved");
    saver.SaveString(object.GetName());
    saver.SaveGUID(object.GetGUID());
    saver.SaveUint8(object.IsHidden() ? kRecordHidden : 0);
    object.Save(saver);
    saver.SaveMultibyteUint32(static_cast<uint32_t>(children.Size()));
    for (size_t i = 0; i < children.Size(); ++i)
        SaveObjectBinary(saver, *children[i], true);
    saver.EndChunk();
}

uint32_t CHierarchy::SaveObjectToStream(IStreamWriter& writer, CHierarchyObject& object, bool recursive)
{
    SavedChildren children;
    GatherSavedChildren(object, recursive, children);

    rtti::CStreamRecordOut out(writer);
    const uint32_t start = out.BeginRecord(OBEJCT_CHUNK_ID, kObjectRecordVersion);
    out.String(object.GetName());
    out.String(object.GetClassName());
    out.Guid(object.GetGUID());
    out.U8(object.IsHidden() ? 1 : 0);
    uint32_t dataBytes = 0;
    if (out.IsOk() && !object.Save(writer, dataBytes))
        out.Fail();
    out.U32(static_cast<uint32_t>(children.Size()));
    for (size_t i = 0; i < children.Size() && out.IsOk(); ++i)
    {
        if (SaveObjectToStream(writer, *children[i], true) == 0)
            out.Fail();
    }
    const uint32_t size = out.EndRecord(start);
    if (size == 0)
    {
        OX_LOG_ERROR(kSaveObjectToStream, 1, "Failed to save object: %s", object.GetName().c_str());
    }
    return size;
}

void CHierarchy::SaveObjectNode(IXMLNode& element, CHierarchyObject& object, CGameTextSaver* saver,
                                bool recursive)
{
    element.SetName("OBJECT");
    const CClassTypeInfo* type = object.GetTypeInfoRaw();
    if (saver && type)
        saver->SaveTypeInfo(element, *type);
    else
        element.SetAttribute("CLASSNAME", object.GetClassName());
    if (saver)
        saver->SaveGUID(element, object.GetGUID());
    else
        element.SetAttribute("GUID", GuidToString(object.GetGUID()));
    if (object.IsHidden())
        element.SetAttribute("HIDDEN", "1");
    element.SetAttribute("NAME", object.GetName());

    const uint32_t schemaIndex = element.GetChildCount();
    std::shared_ptr<IXMLNode> schema = element.AddChild();
    schema->SetName("SCHEMA");
    object.Save(*schema, saver);
    if (schema->GetChildCount() == 0)
        element.RemoveChild(schemaIndex);

    SavedChildren children;
    GatherSavedChildren(object, recursive, children);
    for (size_t i = 0; i < children.Size(); ++i)
        SaveObjectNode(*element.AddChild(), *children[i], saver, true);
}

// ---- Readers ---------------------------------------------------------------------

VELL_GUID CHierarchy::PrepareLoadedGuid(const VELL_GUID& stored, const CGuidReplacer& replacer) const
{
    VELL_GUID guid = stored;
    guid.m_word = m_InstanceNumber;
    if (ObjectTable::Has(guid))
        guid = replacer.Map(guid);
    return guid;
}

std::shared_ptr<CHierarchyObject>
CHierarchy::DoLoadFromStream(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent,
                             const std::shared_ptr<CGuidReplacer>& replacer)
{
    ScopedLock lock(CreationLock());
    return LoadRecord(loader, parent, replacer, 0);
}

std::shared_ptr<CHierarchyObject> CHierarchy::LoadRecord(CGameLoader& loader,
                                                         const std::shared_ptr<CHierarchyObject>& parent,
                                                         const std::shared_ptr<CGuidReplacer>& replacer,
                                                         int depth)
{
    uint8_t version = 0;
    if (!loader.OpenChunk(OBEJCT_CHUNK_ID, version))
        return nullptr;
    if (version != kObjectRecordVersion)
    {
        loader.EndChunk();
        return nullptr;
    }
    std::shared_ptr<CClassTypeInfo> type = loader.LoadTypeInfo();
    if (!type || type->GetKind() != ETypeInfoKind::EK_CLASS)
    {
        loader.EndChunk();
        return nullptr;
    }
    std::string name;
    VELL_GUID stored;
    uint8_t flags = 0;
    if (!loader.LoadString(name) || !loader.LoadGUID(stored) || !loader.LoadUint8(flags))
    {
        loader.EndChunk();
        return nullptr;
    }
    if ((flags & kRecordEditorOnly) && !m_EditMode)
    {
        loader.EndChunk();
        return nullptr;
    }
    if (depth >= kMaxRecordDepth)
    {
        OX_LOG_ERROR(kRecordsLoadFromStream, 1, "Object %s is nested deeper than %d levels. Skipping",
                     name.c_str(), kMaxRecordDepth);
        loader.EndChunk();
        return nullptr;
    }

    const VELL_GUID guid = PrepareLoadedGuid(stored, replacer ? *replacer : CGuidReplacer());
    std::shared_ptr<CHierarchyObject> object = DoCreateObject(guid, name, type.get(), parent, true);
    if (!object)
    {
        OX_LOG_ERROR(kRecordsLoadFromStream, 1, "Failed to load object: %s", name.c_str());
        loader.EndChunk();
        return nullptr;
    }
    object->SetHidden((flags & kRecordHidden) != 0);
    object->Load(loader, MakeLoadContext(*this, replacer));
    if (m_LoadRootOnly && !parent)
    {
        loader.EndChunk();
        return object;
    }

    LoadChildChunks(loader, kRecordsLoadFromStream, name,
                    [&] { LoadRecord(loader, object, replacer, depth + 1); });
    loader.EndChunk();
    return object;
}

std::shared_ptr<CHierarchyObject>
CHierarchy::DoLoadFromStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                             const std::shared_ptr<CGuidReplacer>& replacer, bool topRecordOnly)
{
    ScopedLock lock(CreationLock());
    return LoadStreamRecord(reader, parent, replacer, topRecordOnly, RemainingInStream(reader), 0);
}

std::shared_ptr<CHierarchyObject>
CHierarchy::LoadStreamRecord(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                             const std::shared_ptr<CGuidReplacer>& replacer, bool topRecordOnly,
                             uint64_t limit, int depth)
{
    uint8_t bytes[rtti::kStreamRecordHeaderSize];
    if (rtti::ReadFully(reader, bytes, sizeof(bytes)) != sizeof(bytes))
    {
        OX_LOG_ERROR(kRecordsLoadFromStream, 1, "The object record's header is cut off");
        return nullptr;
    }
    rtti::SStreamRecordHeader header;
    header.m_Id = bytes[0];
    header.m_Version = bytes[1];
    std::memcpy(&header.m_Size, bytes + 2, sizeof(header.m_Size));
    if (header.m_Size < rtti::kStreamRecordHeaderSize || header.m_Size > limit)
    {
        OX_LOG_ERROR(kRecordsLoadFromStream, 1, "Corrupt object record: size %u", header.m_Size);
        return nullptr;
    }
    const uint32_t bodySize = header.m_Size - rtti::kStreamRecordHeaderSize;
    if (header.m_Id != OBEJCT_CHUNK_ID || header.m_Version != kObjectRecordVersion)
    {
        reader.Skip(bodySize);
        return nullptr;
    }

    // The whole record is taken at once (in place for memory streams); the
    // object's data and its children are read inside it only.
    rtti::CStreamRecordIn record;
    uint32_t consumed = 0;
    if (!record.ReadBody(reader, header, "object", consumed))
        return nullptr;
    rtti::CByteCursor body = record.GetBody();
    std::string_view name;
    std::string_view className;
    VELL_GUID stored;
    uint8_t hidden = 0;
    if (!body.ReadString(name) || !body.ReadString(className) || !body.ReadGuid(stored) ||
        !body.ReadU8(hidden))
    {
        OX_LOG_ERROR(kRecordsLoadFromStream, 1, "Corrupt object record: its header fields are cut off");
        return nullptr;
    }
    const std::string objectName(name);
    if (depth >= kMaxRecordDepth)
    {
        OX_LOG_ERROR(kRecordsLoadFromStream, 1, "Object %s is nested deeper than %d levels. Skipping",
                     objectName.c_str(), kMaxRecordDepth);
        return nullptr;
    }

    const VELL_GUID guid = PrepareLoadedGuid(stored, replacer ? *replacer : CGuidReplacer());
    std::shared_ptr<CHierarchyObject> object = DoCreateObject(guid, objectName, className, parent, true);
    if (!object)
    {
        OX_LOG_ERROR(kRecordsLoadFromStream, 1, "Failed to load object: %s", objectName.c_str());
        return nullptr;
    }
    object->SetHidden(hidden != 0);
    {
        std::shared_ptr<IStreamReader> data = rtti::CreateSpanReader(body.GetCurrent(), body.GetRemaining());
        uint32_t dataBytes = 0;
        if (data)
            object->Load(*data, MakeLoadContext(*this, replacer), dataBytes);
        body.Skip(dataBytes);
    }

    if (topRecordOnly && !parent)
        return object;
    uint32_t count = 0;
    if (!body.ReadU32(count))
    {
        OX_LOG_ERROR(kRecordsLoadFromStream, 1, "The child count of object %s is cut off",
                     objectName.c_str());
        return object;
    }
    LoadObjectRecordList(body, count, kRecordsLoadFromStream, objectName, false,
                         [&](IStreamReader& child, uint32_t size)
                         { LoadStreamRecord(child, object, replacer, topRecordOnly, size, depth + 1); });
    return object;
}

std::shared_ptr<CHierarchyObject> CHierarchy::DoLoadNode(IXMLNode& element,
                                                         const std::shared_ptr<CHierarchyObject>& parent,
                                                         const std::shared_ptr<CGuidReplacer>& replacer)
{
    ScopedLock lock(CreationLock());
    return LoadNode(element, parent, replacer, 0);
}

std::shared_ptr<CHierarchyObject> CHierarchy::LoadNode(IXMLNode& element,
                                                       const std::shared_ptr<CHierarchyObject>& parent,
                                                       const std::shared_ptr<CGuidReplacer>& replacer,
                                                       int depth)
{
    if (depth >= kMaxRecordDepth)
    {
        OX_LOG_ERROR(kLoadNode, 1, "Object %s is nested deeper than %d levels. Skipping",
                     element.GetAttribute("NAME"), kMaxRecordDepth);
        return nullptr;
    }
    const std::string_view guidText = element.GetAttribute("GUID");
    VELL_GUID stored = StringToGuid(guidText.data(), guidText.size());
    stored.m_word = m_InstanceNumber;
    if (!ObjectTable::Has(stored))
    {
        OX_LOG_ERROR(kLoadNode, 1, "Failed to load object! Wrong GUID! This should't happen!");
        return nullptr;
    }
    const VELL_GUID guid = replacer ? replacer->Map(stored) : stored;
    if (m_EditMode && !SameIdentity(guid, stored))
        m_GuidOrigins[guid] = stored;
    if (!m_EditMode && element.HasAttribute("EDITORONLY"))
        return nullptr;

    const std::string name = element.GetAttribute("NAME");
    const std::string_view className = element.GetAttribute("CLASSNAME");
    std::shared_ptr<CHierarchyObject> object = DoCreateObject(guid, name, className, parent, true);
    if (!object)
    {
        OX_LOG_ERROR(kLoadNode, 1, "Failed to load object: %s", name.c_str());
        return nullptr;
    }
    object->SetHidden(std::string_view(element.GetAttribute("HIDDEN")) == "1");

    std::shared_ptr<IXMLNode> schema = element.FindChild("SCHEMA");
    if (schema)
        object->Load(*schema, MakeLoadContext(*this, replacer));
    for (uint32_t i = 0; i < element.GetChildCount(); ++i)
    {
        IXMLNode* child = element.GetChildAt(i);
        if (child && child != schema.get() && child->IsName("OBJECT"))
            LoadNode(*child, object, replacer, depth + 1);
    }
    return object;
}

// ---- GUID pre-passes -------------------------------------------------------------------

std::shared_ptr<CGuidReplacer> CHierarchy::CreateGuidReplacer(CGameLoader& loader)
{
    auto replacer = std::make_shared<CGuidReplacer>();
    ScopedLock lock(ObjectTable::GetLock());
    uint32_t count = 0;
    if (!loader.LoadUint32(count))
    {
        OX_LOG_ERROR(kCreateGuidReplacer, 1, "The GUID count is cut off");
        return nullptr;
    }
    if (count > loader.GetRemaining() / kBinaryGuidBytes)
    {
        OX_LOG_ERROR(kCreateGuidReplacer, 1, "The GUID list claims %u GUIDs, more than the data holds",
                     count);
        loader.Fail("the GUID list runs past its chunk");
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        VELL_GUID guid;
        if (!loader.LoadGUID(guid))
        {
            OX_LOG_ERROR(kCreateGuidReplacer, 1, "The GUID list is cut off");
            ReleaseReservations(*replacer);
            return nullptr;
        }
        ReserveLoadedGuid(*this, guid, *replacer);
    }
    return replacer;
}

std::shared_ptr<CGuidReplacer> CHierarchy::CreateGuidReplacer(IStreamReader& reader, uint32_t& bytes)
{
    auto replacer = std::make_shared<CGuidReplacer>();
    ScopedLock lock(ObjectTable::GetLock());
    uint32_t count = 0;
    const uint32_t countBytes = reader.Read(count);
    bytes += countBytes;
    if (countBytes != sizeof(count))
    {
        OX_LOG_ERROR(kCreateGuidReplacer, 1, "The GUID count is cut off");
        return nullptr;
    }
    if (count > RemainingInStream(reader) / kStreamGuidBytes)
    {
        OX_LOG_ERROR(kCreateGuidReplacer, 1, "The GUID list claims %u GUIDs, more than the stream holds",
                     count);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        VELL_GUID guid;
        const uint32_t got = reader.Read(guid);
        bytes += got;
        if (got != kStreamGuidBytes)
        {
            OX_LOG_ERROR(kCreateGuidReplacer, 1, "The GUID list is cut off");
            ReleaseReservations(*replacer);
            return nullptr;
        }
        ReserveLoadedGuid(*this, guid, *replacer);
    }
    return replacer;
}

std::shared_ptr<CGuidReplacer> CHierarchy::CreateGuidReplacer(IXMLNode& element)
{
    auto replacer = std::make_shared<CGuidReplacer>();
    ScopedLock lock(ObjectTable::GetLock());
    // Document order without recursion: each element before its children.
    std::vector<IXMLNode*> pending{&element};
    while (!pending.empty())
    {
        IXMLNode* node = pending.back();
        pending.pop_back();
        if (node->IsName("OBJECT"))
        {
            const std::string_view text = node->GetAttribute("GUID");
            ReserveLoadedGuid(*this, StringToGuid(text.data(), text.size()), *replacer);
        }
        for (uint32_t i = node->GetChildCount(); i > 0; --i)
        {
            if (IXMLNode* child = node->GetChildAt(i - 1))
                pending.push_back(child);
        }
    }
    return replacer;
}

void CHierarchy::ReleaseReservations(const CGuidReplacer& replacer)
{
    ScopedLock lock(ObjectTable::GetLock());
    for (const VELL_GUID& guid : replacer.GetReservations())
        ObjectTable::ReleaseReservation(guid);
}

// ---- After loading ---------------------------------------------------------------------

void CHierarchy::DoCallOnLoad(CHierarchyObject& object, const CGuidReplacer& replacer)
{
    RemapObjectReferences(object, replacer);
    object.OnLoad();
    if (m_ResourcesLoaded)
        object.LoadResources();
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        if (std::shared_ptr<CHierarchyObject> child = object.GetChild(i))
            DoCallOnLoad(*child, replacer);
    }
}

std::string CHierarchy::GetBinaryFileName(std::string_view fileName)
{
    if (fileName.find(".vellmap") == std::string_view::npos)
        return std::string();
    return std::string(fileName.substr(0, fileName.size() - 3)) + "bin";
}

// ---- Subtrees (what cloning uses) ---------------------------------------------------------

bool CHierarchy::SaveSubtreeXml(IXMLNode& node, CHierarchyObject& object)
{
    std::shared_ptr<IXMLNode> element = node.AddChild();
    if (!element)
        return false;
    SaveObjectNode(*element, object, nullptr, true);
    return true;
}

std::shared_ptr<CHierarchyObject> CHierarchy::LoadSubtreeXml(IXMLNode& node,
                                                             const std::shared_ptr<CHierarchyObject>& parent,
                                                             SCloneContext& context)
{
    ScopedLock lock(CreationLock());
    std::shared_ptr<CGuidReplacer> replacer = CreateGuidReplacer(node);
    std::shared_ptr<IXMLNode> element = node.FindChild("OBJECT");
    std::shared_ptr<CHierarchyObject> object = element ? DoLoadNode(*element, parent, replacer) : nullptr;
    FinishSubtreeLoad(*this, object, replacer, context);
    return object;
}

bool CHierarchy::SaveSubtreeStream(IStreamWriter& writer, CHierarchyObject& object)
{
    std::vector<VELL_GUID> guids;
    CollectSavedGuids(object, guids);
    bool ok = writer.Write(static_cast<uint32_t>(guids.size())) == sizeof(uint32_t);
    for (size_t i = 0; i < guids.size() && ok; ++i)
        ok = writer.Write(guids[i]) == kStreamGuidBytes;
    return ok && SaveObjectToStream(writer, object, true) != 0;
}

std::shared_ptr<CHierarchyObject>
CHierarchy::LoadSubtreeStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                              SCloneContext& context)
{
    ScopedLock lock(CreationLock());
    uint32_t bytes = 0;
    std::shared_ptr<CGuidReplacer> replacer = CreateGuidReplacer(reader, bytes);
    if (!replacer)
        return nullptr;
    std::shared_ptr<CHierarchyObject> object = DoLoadFromStream(reader, parent, replacer, false);
    FinishSubtreeLoad(*this, object, replacer, context);
    return object;
}
} // namespace ox
