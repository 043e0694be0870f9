#include "FileSystem/FileDescMap.h"

#include "Utilities/Hashing.h"
#include "Utilities/Log.h"

#include <google/dense_hash_map>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace ox
{
namespace
{
constexpr uint32_t kBlockSize = 256;
// The deleted key of the hash map: a name of 259 bytes 0xFF. The empty key is
// the empty name. Neither can be added, and neither is ever found.
constexpr uint32_t kDeletedKeyLength = kMaxFilePath - 1;

const char* DeletedKeyText()
{
    static const std::string text(kDeletedKeyLength, '\xFF');
    return text.data();
}

// A key of the hash map: the text lies in a description (or, for a probe, on
// the caller's stack); the hash is computed once.
struct SKeyRef
{
    const char* m_Text = "";
    uint32_t m_Length = 0;
    uint32_t m_Hash = 0;
};

struct SKeyHash
{
    size_t operator()(const SKeyRef& key) const { return key.m_Hash; }
};

struct SKeyEqual
{
    bool operator()(const SKeyRef& a, const SKeyRef& b) const
    {
        // The stored hashes first: most probes then never touch the texts.
        return a.m_Hash == b.m_Hash && a.m_Length == b.m_Length &&
               std::memcmp(a.m_Text, b.m_Text, a.m_Length) == 0;
    }
};

struct SFileNode
{
    SFileDesc m_Desc;
    SFileNode* m_Next = nullptr;
    SFileNode* m_Prev = nullptr;
};

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsReserved(const char* key, uint32_t length)
{
    return length == 0 ||
           (length == kDeletedKeyLength && std::memcmp(key, DeletedKeyText(), kDeletedKeyLength) == 0);
}

// Lower-cases the name into the buffer and describes it as a key; false when
// it cannot be a key (empty, too long, holding a NUL, or reserved).
bool MakeKey(std::string_view name, char (&buffer)[kMaxFilePath], SKeyRef& key)
{
    if (name.empty() || name.size() >= kMaxFilePath)
        return false;
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == '\0')
            return false;
        buffer[i] = LowerAscii(name[i]);
    }
    buffer[name.size()] = '\0';
    const auto length = static_cast<uint32_t>(name.size());
    if (IsReserved(buffer, length))
        return false;
    key = {buffer, length, Util::HashFNV1a(buffer, length)};
    return true;
}

// A path checked for mapping: its name part and the name's key (whose text
// lies in the caller's buffer).
struct SCheckedPath
{
    std::string_view m_Name;
    char m_KeyText[kMaxFilePath];
    SKeyRef m_Key;
};

// False, logged, for a path that cannot be mapped.
bool CheckPath(std::string_view path, const char* function, SCheckedPath& checked)
{
    if (path.size() >= kMaxFilePath)
    {
        OX_LOG_ERROR(function, 0, "File path of %zu bytes is too long to be mapped: %.*s", path.size(),
                     int(path.size()), path.data());
        return false;
    }
    if (path.find('\0') != std::string_view::npos)
    {
        OX_LOG_ERROR(function, 0, "File path holds a NUL byte and cannot be mapped.");
        return false;
    }
    size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1]))
        --start;
    checked.m_Name = path.substr(start);
    if (!MakeKey(checked.m_Name, checked.m_KeyText, checked.m_Key))
    {
        OX_LOG_ERROR(function, 0, "File path \"%.*s\" has no name that can be mapped.", int(path.size()),
                     path.data());
        return false;
    }
    return true;
}

// Fills a description from a checked path.
void FillDesc(SFileDesc& desc, std::string_view path, const SCheckedPath& checked, uint32_t size,
              const std::shared_ptr<CPackageLoader>& package, uint32_t offset)
{
    std::memcpy(desc.m_Path, path.data(), path.size());
    desc.m_Path[path.size()] = '\0';
    desc.m_NameOffset = static_cast<uint32_t>(path.size() - checked.m_Name.size());
    std::memcpy(desc.m_Key, checked.m_KeyText, checked.m_Key.m_Length + 1);
    desc.m_KeyLength = checked.m_Key.m_Length;
    desc.m_Hash = checked.m_Key.m_Hash;
    desc.m_Size = size;
    desc.m_Package = package;
    desc.m_Offset = offset;
}

SKeyRef KeyOf(const SFileDesc& desc)
{
    return {desc.m_Key, desc.m_KeyLength, desc.m_Hash};
}
} // namespace

struct CFileDescMap::SImpl
{
    SImpl()
    {
        m_Map.set_empty_key(SKeyRef{});
        m_Map.set_deleted_key(SKeyRef{DeletedKeyText(), kDeletedKeyLength, 0});
        m_Sentinel.m_Next = &m_Sentinel;
        m_Sentinel.m_Prev = &m_Sentinel;
    }
    SImpl(const SImpl&) = delete;
    SImpl& operator=(const SImpl&) = delete;

    SFileNode* Allocate()
    {
        if (m_UsedInBlock == kBlockSize)
        {
            m_Blocks.push_back(std::make_unique<SFileNode[]>(kBlockSize));
            m_UsedInBlock = 0;
        }
        return &m_Blocks.back()[m_UsedInBlock++];
    }

    SFileNode* FindNode(const SKeyRef& key) const
    {
        const auto it = m_Map.find(key);
        return it == m_Map.end() ? nullptr : it->second;
    }

    SFileNode* FindName(std::string_view name) const
    {
        char buffer[kMaxFilePath];
        SKeyRef key;
        return MakeKey(name, buffer, key) ? FindNode(key) : nullptr;
    }

    void Link(SFileNode* node)
    {
        node->m_Prev = m_Sentinel.m_Prev;
        node->m_Next = &m_Sentinel;
        m_Sentinel.m_Prev->m_Next = node;
        m_Sentinel.m_Prev = node;
    }

    static void Unlink(SFileNode* node)
    {
        node->m_Prev->m_Next = node->m_Next;
        node->m_Next->m_Prev = node->m_Prev;
        node->m_Next = node->m_Prev = nullptr;
    }

    google::dense_hash_map<SKeyRef, SFileNode*, SKeyHash, SKeyEqual> m_Map;
    std::vector<std::unique_ptr<SFileNode[]>> m_Blocks;
    uint32_t m_UsedInBlock = kBlockSize;
    SFileNode m_Sentinel;
};

CFileDescMap::CFileDescMap() : m_Impl(std::make_unique<SImpl>()) {}

CFileDescMap::~CFileDescMap() = default;

bool CFileDescMap::Add(std::string_view path, uint32_t size, const std::shared_ptr<CPackageLoader>& package,
                       uint32_t offset)
{
    SCheckedPath checked;
    if (!CheckPath(path, "ox::CFileDescMap::Add", checked))
        return false;
    std::unique_lock lock(m_Lock);
    if (m_Impl->FindNode(checked.m_Key) != nullptr)
        return false;
    SFileNode* node = m_Impl->Allocate();
    FillDesc(node->m_Desc, path, checked, size, package, offset);
    m_Impl->Link(node);
    m_Impl->m_Map.insert({KeyOf(node->m_Desc), node});
    return true;
}

bool CFileDescMap::Replace(std::string_view path, uint32_t size,
                           const std::shared_ptr<CPackageLoader>& package, uint32_t offset)
{
    SCheckedPath checked;
    if (!CheckPath(path, "ox::CFileDescMap::Replace", checked))
        return false;
    std::unique_lock lock(m_Lock);
    SFileNode* node = m_Impl->FindNode(checked.m_Key);
    if (node == nullptr)
        return false;
    // The new key equals the old one byte for byte (it was found by it), so
    // the hash map's entry, which points at the key text, stays valid.
    FillDesc(node->m_Desc, path, checked, size, package, offset);
    return true;
}

bool CFileDescMap::Erase(std::string_view name)
{
    std::unique_lock lock(m_Lock);
    SFileNode* node = m_Impl->FindName(name);
    if (node == nullptr)
        return false;
    m_Impl->m_Map.erase(KeyOf(node->m_Desc));
    SImpl::Unlink(node);
    // The memory stays in the pool; the package must not stay open for it.
    node->m_Desc.m_Package.reset();
    return true;
}

void CFileDescMap::Clear()
{
    auto fresh = std::make_unique<SImpl>();
    {
        std::unique_lock lock(m_Lock);
        m_Impl.swap(fresh);
    }
    // The old contents (and the packages only they held) go outside the lock.
}

void CFileDescMap::Swap(CFileDescMap& other)
{
    if (&other == this)
        return;
    std::scoped_lock lock(m_Lock, other.m_Lock);
    m_Impl.swap(other.m_Impl);
}

bool CFileDescMap::Find(std::string_view name, SFileDesc& out) const
{
    std::shared_lock lock(m_Lock);
    const SFileNode* node = m_Impl->FindName(name);
    if (node == nullptr)
        return false;
    out = node->m_Desc;
    return true;
}

bool CFileDescMap::Contains(std::string_view name) const
{
    std::shared_lock lock(m_Lock);
    return m_Impl->FindName(name) != nullptr;
}

uint32_t CFileDescMap::GetCount() const
{
    std::shared_lock lock(m_Lock);
    return static_cast<uint32_t>(m_Impl->m_Map.size());
}

bool CFileDescMap::ForEach(const std::function<bool(const SFileDesc&)>& visit) const
{
    std::shared_lock lock(m_Lock);
    for (const SFileNode* node = m_Impl->m_Sentinel.m_Next; node != &m_Impl->m_Sentinel; node = node->m_Next)
    {
        if (!visit(node->m_Desc))
            return false;
    }
    return true;
}
} // namespace ox
