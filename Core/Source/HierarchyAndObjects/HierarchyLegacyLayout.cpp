// The older hierarchy layout on a plain stream, in which run-time copies of
// objects travel. Every record has a 6-byte header (u8 id, u8 version, u32
// size of the whole record, header included):
//
//   save root (7, 1): u32 GUID count n, n GUIDs of 20 bytes (every object of
//   the saved tree in pre-order, transient ones included), u32 object count,
//   then the object records;
//   object (2, 1): the direct stream record of SaveObjectToStream.
//
// The save root is taken whole and everything inside is read within its
// bytes: counts are checked against what remains, and each object record is
// read from its own bytes, so that a damaged one costs only its subtree.

#include "HierarchyAndObjects/Hierarchy.h"

#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyFileSupport.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/StreamRecord.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <string>

namespace ox
{
namespace
{
constexpr uint8_t kLegacySaveRootVersion = 1;
constexpr uint8_t kLegacyObjectRecordVersion = 1;
constexpr uint32_t kLegacyStreamGuidBytes = 20;

const char* const kLegacyLoadFromStream = "ox::CHierarchy::LoadFromStream";
const char* const kLegacySkipRoot = "ox::CHierarchy::SkipRootAndLoadFromStream";
const char* const kSaveLegacy = "ox::CHierarchy::SaveLegacy";
} // namespace

// ---- Writing -----------------------------------------------------------------------

bool CHierarchy::SaveLegacy(IStreamWriter& writer, CHierarchyObject& root)
{
    rtti::CStreamRecordOut out(writer);
    const uint32_t start = out.BeginRecord(HIERARCHY_CHUNK_ID, kLegacySaveRootVersion);
    const uint32_t countAt = out.Tell();
    out.U32(0);
    uint32_t count = 0;
    root.WalkSubtree(
        [&](CHierarchyObject& object)
        {
            out.Guid(object.GetGUID());
            ++count;
        });
    out.U32(1);
    if (out.IsOk() && SaveObjectToStream(writer, root, true) == 0)
        out.Fail();
    out.PatchU32(countAt, count);
    if (out.EndRecord(start) == 0)
    {
        OX_LOG_ERROR(kSaveLegacy, 1, "Failed to save object: %s", root.GetName().c_str());
        return false;
    }
    return true;
}

// ---- Reading -------------------------------------------------------------------------

namespace
{
// Loads count object records from the cursor and appends the objects created;
// false (logged) when the list is damaged.
bool LoadObjectRecords(CHierarchy& hierarchy, rtti::CByteCursor& body, uint32_t count,
                       const std::shared_ptr<CHierarchyObject>& parent,
                       const std::shared_ptr<CGuidReplacer>& replacer, bool topRecordOnly,
                       std::vector<std::shared_ptr<CHierarchyObject>>& out, const char* function,
                       const std::string& owner, bool topLevel)
{
    return LoadObjectRecordList(body, count, function, owner, topLevel,
                                [&](IStreamReader& reader, uint32_t)
                                {
                                    if (std::shared_ptr<CHierarchyObject> object = hierarchy.DoLoadFromStream(
                                            reader, parent, replacer, topRecordOnly))
                                        out.push_back(object);
                                });
}
} // namespace

bool CHierarchy::LoadFromStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent)
{
    SHierarchyLoadParams params;
    return LoadFromStream(reader, parent, params);
}

bool CHierarchy::LoadFromStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                                SHierarchyLoadParams& params)
{
    return LoadOlderSaveRoot(reader, parent, params, false);
}

bool CHierarchy::LoadFromStreamWithoutRoot(IStreamReader& reader,
                                           const std::shared_ptr<CHierarchyObject>& parent)
{
    SHierarchyLoadParams params;
    return LoadFromStreamWithoutRoot(reader, parent, params);
}

bool CHierarchy::LoadFromStreamWithoutRoot(IStreamReader& reader,
                                           const std::shared_ptr<CHierarchyObject>& parent,
                                           SHierarchyLoadParams& params)
{
    return LoadOlderSaveRoot(reader, parent, params, true);
}

bool CHierarchy::LoadOlderSaveRoot(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                                   SHierarchyLoadParams& params, bool withoutRoot)
{
    ScopedLock lock(CreationLock());
    // Taken whole (in place from a memory stream, copied from any other), so
    // the rest is read in memory and within the save root's own bytes.
    rtti::CStreamRecordIn saveRoot;
    uint32_t consumed = 0;
    if (!saveRoot.Read(reader, "hierarchy", consumed))
        return false;
    const rtti::SStreamRecordHeader& header = saveRoot.GetHeader();
    if (header.m_Id != HIERARCHY_CHUNK_ID || header.m_Version != kLegacySaveRootVersion)
    {
        OX_LOG_ERROR(kLegacyLoadFromStream, 1,
                     "Failed to load hierarchy %s: chunk %u, version %u is no save root", m_Name.c_str(),
                     unsigned(header.m_Id), unsigned(header.m_Version));
        return false;
    }
    rtti::CByteCursor body = saveRoot.GetBody();
    std::shared_ptr<IStreamReader> guids = rtti::CreateSpanReader(body.GetCurrent(), body.GetRemaining());
    uint32_t guidBytes = 0;
    std::shared_ptr<CGuidReplacer> replacer = guids ? CreateGuidReplacer(*guids, guidBytes) : nullptr;
    if (!replacer)
        return false;
    body.Skip(guidBytes);

    std::vector<std::shared_ptr<CHierarchyObject>> loaded;
    uint32_t objectsCount = 0;
    bool ok = body.ReadU32(objectsCount);
    if (!ok)
    {
        OX_LOG_ERROR(kLegacyLoadFromStream, 1, "Failed to load hierarchy %s: the object count is cut off",
                     m_Name.c_str());
    }
    else if (withoutRoot)
    {
        OX_ASSERT(parent && "pParent");
        ok = LoadObjectRecords(*this, body, objectsCount, parent, replacer, params.m_RootOnly, loaded,
                               kLegacyLoadFromStream, m_Name, true);
    }
    else if (objectsCount != 1)
    {
        OX_ASSERT(objectsCount == 1);
        OX_LOG_ERROR(kLegacyLoadFromStream, 1, "Failed to load hierarchy %s: its save root holds %u objects",
                     m_Name.c_str(), objectsCount);
        ok = false;
    }
    else
    {
        std::shared_ptr<IStreamReader> objects =
            rtti::CreateSpanReader(body.GetCurrent(), body.GetRemaining());
        if (!objects)
            ok = false;
        else if (parent)
            SkipRootAndLoadFromStream(*objects, parent, replacer, loaded);
        else if (std::shared_ptr<CHierarchyObject> root =
                     DoLoadFromStream(*objects, nullptr, replacer, params.m_RootOnly))
            loaded.push_back(root);
    }
    FinishHierarchyLoad(*this, loaded, replacer, params);
    return ok;
}

void CHierarchy::SkipRootAndLoadFromStream(IStreamReader& reader,
                                           const std::shared_ptr<CHierarchyObject>& parent,
                                           const std::shared_ptr<CGuidReplacer>& replacer,
                                           std::vector<std::shared_ptr<CHierarchyObject>>& out)
{
    ScopedLock lock(CreationLock());
    rtti::CStreamRecordIn record;
    uint32_t consumed = 0;
    if (!record.Read(reader, "object", consumed))
        return;
    const uint8_t chunkType = record.GetHeader().m_Id;
    const uint8_t chunkVersion = record.GetHeader().m_Version;
    if (chunkType != OBEJCT_CHUNK_ID || chunkVersion != kLegacyObjectRecordVersion)
    {
        OX_ASSERT((chunkType == OBEJCT_CHUNK_ID) && (chunkVersion == kLegacyObjectRecordVersion) &&
                  "(chunkType == eBinaryChunkTypes::OBEJCT_CHUNK_ID)&&(chunkVersion == "
                  "CHierarchy::OBJECT_CHUNK_VERSION)");
        return;
    }
    rtti::CByteCursor body = record.GetBody();
    std::string_view name;
    std::string_view className;
    rtti::SStreamRecordHeader fields;
    rtti::CByteCursor fieldBody;
    uint32_t count = 0;
    if (!body.ReadString(name) || !body.ReadString(className) || !body.Skip(kLegacyStreamGuidBytes + 1) ||
        !body.TakeRecord(fields, fieldBody) || !body.ReadU32(count))
    {
        OX_LOG_ERROR(kLegacySkipRoot, 1, "Corrupt object record: its header fields are cut off");
        return;
    }
    OX_ASSERT(fields.m_Id == TYPEINFO_CHUNK_ID && "chunkType == eBinaryChunkTypes::TYPEINFO_CHUNK_ID");
    LoadObjectRecords(*this, body, count, parent, replacer, false, out, kLegacySkipRoot, std::string(name),
                      false);
}
} // namespace ox
