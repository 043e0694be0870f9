#pragma once

// The file map: one description per known file, found by its file name alone
// (ASCII letters compared without case). Loose folders and data packages fill
// it; every look-up of the file system goes through it.
//
// Descriptions carry their texts inline and come from a pool in blocks of 256,
// so a map of tens of thousands of files costs a few hundred allocations, and
// a look-up makes none (the lower-cased name lives on the stack). The map also
// keeps its descriptions in insertion order for walks.
//
// Threads: loader threads look names up while the main thread rebuilds the
// map. Look-ups, Contains and walks take a shared lock; Add, Replace, Erase,
// Clear and Swap an exclusive one. Look-ups answer a copy of the description,
// so nothing a caller holds points into the map when it changes. A refresh
// builds a new map on the side and swaps it in whole.
//
// A description of a package file shares ownership of its package, so a
// package dropped from the file system's package list stays open (and its
// files readable) until the descriptions that name it are erased or the map
// holding them is released.

#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string_view>

namespace ox
{
class CPackageLoader;

// Paths and names must be shorter than this.
inline constexpr uint32_t kMaxFilePath = 260;

struct SFileDesc
{
    char m_Key[kMaxFilePath] = {}; // the name, ASCII letters lower-cased, NUL-terminated
    uint32_t m_KeyLength = 0;
    uint32_t m_Hash = 0;            // 32-bit FNV-1a of the key
    uint32_t m_NameOffset = 0;      // where the name begins inside m_Path
    char m_Path[kMaxFilePath] = {}; // folder path plus name, or the package entry's path
    uint32_t m_Size = 0;
    std::shared_ptr<CPackageLoader> m_Package; // empty for a loose file
    uint32_t m_Offset = 0;                     // of the data inside the package file; 0 when loose

    // The name part of the path: after the last '/' or '\', or the whole path.
    const char* GetName() const { return m_Path + m_NameOffset; }
};

class CFileDescMap
{
public:
    CFileDescMap();
    ~CFileDescMap();
    CFileDescMap(const CFileDescMap&) = delete;
    CFileDescMap& operator=(const CFileDescMap&) = delete;

    // Maps a file under the name part of its path. False, logged, when the
    // path is empty, 260 bytes or longer, holds a NUL or ends in a separator,
    // or names a key the map reserves; false without a message when the name
    // is already mapped (erase it first or use Replace).
    bool Add(std::string_view path, uint32_t size, const std::shared_ptr<CPackageLoader>& package,
             uint32_t offset);
    // Overwrites, in place, the description mapped under the name part of the
    // path: it keeps its place in the insertion order. False when that name is
    // not mapped or the path is refused as by Add.
    bool Replace(std::string_view path, uint32_t size, const std::shared_ptr<CPackageLoader>& package,
                 uint32_t offset);
    // Removes the description of the name; false when it is not mapped.
    bool Erase(std::string_view name);
    void Clear();
    // Exchanges the whole contents with another map (a refresh swaps in the
    // map it has built).
    void Swap(CFileDescMap& other);

    // Copies the description of the name (compared without ASCII case; no
    // folders) into out; false, out untouched, when it is not mapped.
    bool Find(std::string_view name, SFileDesc& out) const;
    bool Contains(std::string_view name) const;
    uint32_t GetCount() const;
    // Calls visit for every description in insertion order until it answers
    // false; false when it was stopped. The map is locked for reading
    // meanwhile: visit must not change it.
    bool ForEach(const std::function<bool(const SFileDesc&)>& visit) const;

private:
    struct SImpl;

    mutable std::shared_mutex m_Lock;
    std::unique_ptr<SImpl> m_Impl;
};
} // namespace ox
