#pragma once

// The name maps of the registry and of class descriptions: open-addressing
// dense hash maps keyed by texts that the mapped descriptions own. The map
// reserves two one-character keys; names equal to them are never entered and
// never found, so data cannot reach them.

#include "Utilities/Hashing.h"

#include <google/dense_hash_map>

#include <string_view>

namespace ox::rtti
{
struct NameHash
{
    size_t operator()(std::string_view text) const { return Util::HashFNV1a(text.data(), text.size()); }
};

template <class V> class TNameMap
{
public:
    // Most maps of a class description stay empty or nearly so, and every
    // program makes a description of each of its classes at start-up: the
    // table starts at its smallest size (the library's default of 32 buckets
    // cost every process start-up several megabytes of writes) and grows as
    // names arrive.
    TNameMap() : m_Map(1)
    {
        m_Map.set_empty_key(kEmptyKey);
        m_Map.set_deleted_key(kDeletedKey);
    }

    static bool IsReserved(std::string_view name) { return name == kEmptyKey || name == kDeletedKey; }

    // The key must stay valid while it is in the map.
    bool Set(std::string_view key, const V& value)
    {
        if (IsReserved(key))
            return false;
        m_Map[key] = value;
        return true;
    }
    const V* Find(std::string_view key) const
    {
        if (IsReserved(key))
            return nullptr;
        auto it = m_Map.find(key);
        return it == m_Map.end() ? nullptr : &it->second;
    }
    bool Erase(std::string_view key)
    {
        if (IsReserved(key))
            return false;
        return m_Map.erase(key) != 0;
    }
    void Clear() { m_Map.clear(); }
    size_t Size() const { return m_Map.size(); }

private:
    static constexpr std::string_view kEmptyKey{"\xFE", 1};
    static constexpr std::string_view kDeletedKey{"\xFF", 1};
    google::dense_hash_map<std::string_view, V, NameHash> m_Map;
};
} // namespace ox::rtti
