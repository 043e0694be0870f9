// Loading hierarchy files: the choice between a hierarchy's XML file and its
// binary twin, the binary file (an LZ4 container around the chunked object
// format) with its save-root chunk, and the pass that ends every load.
//
// Save-root chunk (id 7, version 1): u32 GUID count n, n GUIDs of 16 bytes
// (every object of the saved tree in pre-order, transient ones included),
// u32 object count (always 1), then the root's object chunk with its subtree.
//
// A binary file is unpacked and its dictionary read before the hierarchy is
// cleared, so that a damaged file leaves the hierarchy as it was.

#include "HierarchyAndObjects/Hierarchy.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyFileSupport.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/GameSerialize.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"
#include "Utilities/Lz4.h"

#include <string>

namespace ox
{
namespace
{
constexpr uint8_t kSaveRootVersion = 1;
constexpr uint8_t kObjectChunkVersion = 1;

const char* const kLoad = "ox::CHierarchy::Load";
const char* const kLoadFromStream = "ox::CHierarchy::LoadFromStream";
const char* const kSkipRoot = "ox::CHierarchy::SkipRootAndLoadFromStream";

// The file name without folders and without its last extension.
std::string GetFileBaseName(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    const size_t dot = path.rfind('.');
    if (dot != std::string_view::npos)
        path = path.substr(0, dot);
    return std::string(path);
}

// A loader over the unpacked bytes of a binary hierarchy, with its header and
// dictionary read; empty (logged) when the bytes are not one.
std::unique_ptr<CGameLoader> OpenBinaryHierarchy(IStreamReader* reader, std::string_view what)
{
    std::shared_ptr<IStream> source = reader ? reader->GetStream() : nullptr;
    if (!source)
    {
        OX_LOG_ERROR(kLoadFromStream, 1, "Failed to load hierarchy: %s,", std::string(what).c_str());
        return nullptr;
    }
    std::shared_ptr<MemoryStream> unpacked = Util::DecompressStream(source, nullptr);
    std::shared_ptr<IStreamReader> data = unpacked ? Util::CreateStreamReader(unpacked, false) : nullptr;
    auto loader = std::make_unique<CGameLoader>();
    if (!data || !loader->InitLoader(data))
    {
        OX_LOG_ERROR(kLoadFromStream, 1, "Failed to load hierarchy: %s is not a binary hierarchy",
                     std::string(what).c_str());
        return nullptr;
    }
    return loader;
}

// Whether the next chunk is a save root of the version read here; the read
// position stays where it was. Logged when not.
bool HasSaveRootAhead(CGameLoader& loader, const std::string& name)
{
    const uint32_t at = loader.GetPosition();
    uint8_t head = 0;
    if (!loader.LoadUint8(head) || !loader.SeekTo(at) || (head & 0x0F) != HIERARCHY_CHUNK_ID ||
        ((head >> 4) & 0x07) != kSaveRootVersion)
    {
        OX_LOG_ERROR(kLoadFromStream, 1, "Failed to load hierarchy %s: the data holds no hierarchy chunk",
                     name.c_str());
        return false;
    }
    return true;
}

// Sets a switch for the length of a scope.
class CScopedSwitch
{
public:
    CScopedSwitch(bool& target, bool value) : m_Target(target), m_Saved(target) { m_Target = value; }
    ~CScopedSwitch() { m_Target = m_Saved; }
    CScopedSwitch(const CScopedSwitch&) = delete;
    CScopedSwitch& operator=(const CScopedSwitch&) = delete;

private:
    bool& m_Target;
    bool m_Saved;
};
} // namespace

IFileSystem* HierarchyFileSystem()
{
    return HierarchyServices().m_FileSystem;
}

void FinishHierarchyLoad(CHierarchy& hierarchy, const std::vector<std::shared_ptr<CHierarchyObject>>& loaded,
                         const std::shared_ptr<CGuidReplacer>& replacer, SHierarchyLoadParams& params)
{
    if (!replacer)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : loaded)
    {
        if (object)
            hierarchy.DoCallOnLoad(*object, *replacer);
    }
    if (hierarchy.AreResourcesLoaded())
    {
        for (const std::shared_ptr<CHierarchyObject>& object : loaded)
        {
            if (object)
                object->WalkSubtree([](CHierarchyObject& each) { each.OnLoadResources(); });
        }
    }
    hierarchy.ReleaseReservations(*replacer);
    if (params.m_KeepReplacer)
        params.m_Replacer = replacer;
}

// ---- Choosing the form -------------------------------------------------------------

bool CHierarchy::Load(std::string_view path, bool clear)
{
    SHierarchyLoadParams params;
    return Load(path, clear, params);
}

bool CHierarchy::Load(std::string_view path, bool clear, SHierarchyLoadParams& params)
{
    m_Name = GetFileBaseName(path);
    if (params.m_Loader)
        return LoadFromStream(std::shared_ptr<IStreamReader>(), clear, params);
    const std::string binary = GetBinaryFileName(path);
    IFileSystem* files = HierarchyFileSystem();
    if ((!m_EditMode || m_PreferBinary) && !binary.empty() && files && files->FileExists(binary))
    {
        OX_LOG_INFO(kLoad, 1, "Force loading from bin: %s", binary.c_str());
        return LoadFromStream(std::string_view(binary), clear, params);
    }
    return LoadXmlFile(path, nullptr, clear, params);
}

bool CHierarchy::Load(std::string_view path, const std::shared_ptr<CHierarchyObject>& parent)
{
    SHierarchyLoadParams params;
    return Load(path, parent, params);
}

bool CHierarchy::Load(std::string_view path, const std::shared_ptr<CHierarchyObject>& parent,
                      SHierarchyLoadParams& params)
{
    const std::string binary = GetBinaryFileName(path);
    IFileSystem* files = HierarchyFileSystem();
    if (!m_EditMode && !binary.empty() && files && files->FileExists(binary))
    {
        OX_LOG_INFO(kLoad, 1, "Force loading from bin: %s", binary.c_str());
        return LoadFromStream(std::string_view(binary), parent, params);
    }
    return LoadXmlFile(path, &parent, false, params);
}

// ---- Binary files ------------------------------------------------------------------

bool CHierarchy::LoadFromStream(std::string_view binaryPath, bool clear)
{
    SHierarchyLoadParams params;
    return LoadFromStream(binaryPath, clear, params);
}

bool CHierarchy::LoadFromStream(std::string_view binaryPath, bool clear, SHierarchyLoadParams& params)
{
    const std::string path(binaryPath);
    IFileSystem* files = HierarchyFileSystem();
    std::shared_ptr<IStreamReader> reader = files ? files->ReadStream(path, true) : nullptr;
    if (!reader)
    {
        OX_LOG_ERROR(kLoadFromStream, 1, "Failed to load hierarchy: %s,", path.c_str());
        return false;
    }
    return LoadFromStream(reader, clear, params);
}

bool CHierarchy::LoadFromStream(std::string_view binaryPath, const std::shared_ptr<CHierarchyObject>& parent)
{
    SHierarchyLoadParams params;
    return LoadFromStream(binaryPath, parent, params);
}

bool CHierarchy::LoadFromStream(std::string_view binaryPath, const std::shared_ptr<CHierarchyObject>& parent,
                                SHierarchyLoadParams& params)
{
    const std::string path(binaryPath);
    IFileSystem* files = HierarchyFileSystem();
    std::shared_ptr<IStreamReader> reader = files ? files->ReadStream(path, false) : nullptr;
    if (!reader)
    {
        OX_LOG_ERROR(kLoadFromStream, 1, "Failed to load hierarchy: %s,", path.c_str());
        return false;
    }
    std::unique_ptr<CGameLoader> loader = OpenBinaryHierarchy(reader.get(), path);
    return loader && LoadFromStream(*loader, parent, params);
}

bool CHierarchy::LoadFromStream(const std::shared_ptr<IStreamReader>& reader, bool clear)
{
    SHierarchyLoadParams params;
    return LoadFromStream(reader, clear, params);
}

bool CHierarchy::LoadFromStream(const std::shared_ptr<IStreamReader>& reader, bool clear,
                                SHierarchyLoadParams& params)
{
    ScopedLock lock(CreationLock());
    if (params.m_Loader)
    {
        if (clear)
            Clear(0);
        return LoadFromStream(*params.m_Loader, nullptr, params);
    }
    std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    std::unique_ptr<CGameLoader> loader =
        OpenBinaryHierarchy(reader.get(), stream ? std::string_view(stream->GetName()) : "no stream");
    if (!loader || !HasSaveRootAhead(*loader, m_Name))
        return false;
    if (clear)
        Clear(0);
    CScopedSwitch rootOnly(m_LoadRootOnly, m_LoadRootOnly || params.m_RootOnly);
    return LoadFromStream(*loader, nullptr, params);
}

// ---- The save root ---------------------------------------------------------------------

bool CHierarchy::LoadFromStream(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent)
{
    SHierarchyLoadParams params;
    return LoadFromStream(loader, parent, params);
}

bool CHierarchy::LoadFromStream(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent,
                                SHierarchyLoadParams& params)
{
    ScopedLock lock(CreationLock());
    uint8_t version = 0;
    if (!loader.OpenChunk(HIERARCHY_CHUNK_ID, version))
    {
        OX_LOG_ERROR(kLoadFromStream, 1, "Failed to load hierarchy %s: the data holds no hierarchy chunk",
                     m_Name.c_str());
        return false;
    }
    if (version != kSaveRootVersion)
    {
        OX_LOG_ERROR(kLoadFromStream, 1, "Failed to load hierarchy %s: hierarchy chunk version %u",
                     m_Name.c_str(), unsigned(version));
        loader.EndChunk();
        return false;
    }
    std::shared_ptr<CGuidReplacer> replacer = CreateGuidReplacer(loader);
    if (!replacer)
    {
        loader.EndChunk();
        return false;
    }

    std::vector<std::shared_ptr<CHierarchyObject>> loaded;
    uint32_t objectsCount = 0;
    bool ok = loader.LoadUint32(objectsCount);
    if (ok && objectsCount != 1)
    {
        // A save root holds exactly one root; anything else is not a file the
        // saver wrote, and loading nothing from it is no success.
        OX_ASSERT(objectsCount == 1);
        OX_LOG_ERROR(kLoadFromStream, 1, "Failed to load hierarchy %s: its save root holds %u objects",
                     m_Name.c_str(), objectsCount);
        ok = false;
    }
    if (ok)
    {
        if (parent)
        {
            SkipRootAndLoadFromStream(loader, parent, replacer, loaded);
        }
        else if (std::shared_ptr<CHierarchyObject> root = DoLoadFromStream(loader, nullptr, replacer))
        {
            loaded.push_back(root);
        }
    }
    loader.EndChunk();
    FinishHierarchyLoad(*this, loaded, replacer, params);
    return ok && !loader.HasFailed();
}

void CHierarchy::SkipRootAndLoadFromStream(CGameLoader& loader,
                                           const std::shared_ptr<CHierarchyObject>& parent,
                                           const std::shared_ptr<CGuidReplacer>& replacer,
                                           std::vector<std::shared_ptr<CHierarchyObject>>& out)
{
    ScopedLock lock(CreationLock());
    uint8_t chunkVersion = 0;
    if (!loader.OpenChunk(OBEJCT_CHUNK_ID, chunkVersion))
        return;
    if (chunkVersion != kObjectChunkVersion)
    {
        OX_ASSERT(chunkVersion == kObjectChunkVersion && "chunkVersion == CHierarchy::OBJECT_CHUNK_VERSION");
        loader.EndChunk();
        return;
    }
    std::shared_ptr<CClassTypeInfo> type = loader.LoadTypeInfo();
    std::string name;
    VELL_GUID guid;
    uint8_t flags = 0;
    if (!type || type->GetKind() != ETypeInfoKind::EK_CLASS || !loader.LoadString(name) ||
        !loader.LoadGUID(guid) || !loader.LoadUint8(flags))
    {
        loader.EndChunk();
        return;
    }
    // The root's fields are not wanted: its class chunk is passed over.
    const uint32_t fieldsAt = loader.GetPosition();
    uint8_t head = 0;
    if (loader.GetRemaining() > 0 && loader.LoadUint8(head) && loader.SeekTo(fieldsAt) &&
        (head & 0x0F) == TYPEINFO_CHUNK_ID)
    {
        uint8_t fieldsVersion = 0;
        if (loader.OpenChunk(TYPEINFO_CHUNK_ID, fieldsVersion))
            loader.EndChunk();
    }
    LoadChildChunks(loader, kSkipRoot, name,
                    [&]
                    {
                        if (std::shared_ptr<CHierarchyObject> child =
                                DoLoadFromStream(loader, parent, replacer))
                            out.push_back(child);
                    });
    loader.EndChunk();
}
} // namespace ox
