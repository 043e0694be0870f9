#pragma once

// Identities of reflected types and members. A member's identity depends only
// on three texts: the kind of member ("CTypeInfo", "CClassField",
// "CFunctionDef", "CTriggerDef", "CScriptEventDef"), the declaring class's
// name and the member's name, hashed with the engine-wide seeded XXH64 over
// their concatenation (no separators, no terminators). It is recomputed in
// every run and names members in saved data, so the seed and the pieces are a
// file-format constant. A member GUID is 8 zero bytes followed by the hash in
// little-endian order.

#include "Utilities/VellGuid.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ox
{
uint64_t HashString64(std::string_view text);
uint64_t HashStrings64(std::initializer_list<std::string_view> pieces);
uint64_t GenerateRTTIPathHash(std::string_view kind, std::string_view scope, std::string_view name);
GUID GuidFromPathHash(uint64_t pathHash);
// The GUID of a member. When precomputed is not 0 it is checked against the
// computed hash (a mismatch is asserted) and used.
GUID GenerateGuid(std::string_view kind, std::string_view scope, std::string_view name,
                  uint64_t precomputed = 0);

// The key every static declaration of a type carries.
struct STypeKey
{
    uint64_t m_PathHash = 0; // ("CTypeInfo", "", name)
    const char* m_Name = "";
    size_t m_Length = 0;
    uint64_t m_NameHash = 0;
};
STypeKey MakeTypeKey(const char* name);

// The key of one declared field: the path hash over ("CClassField", class,
// group "." name), the name, the group and the hashes of the name and of the
// combined name.
struct SFieldKey
{
    uint64_t m_PathHash = 0;
    std::string_view m_Name;
    std::string_view m_Group;
    uint64_t m_NameHash = 0;
    uint64_t m_FullNameHash = 0;
};
SFieldKey MakeFieldKey(std::string_view className, std::string_view group, std::string_view name);

// The key of a trigger definition or script event.
struct SMemberKey
{
    uint64_t m_PathHash = 0;
    std::string_view m_Name;
    uint64_t m_NameHash = 0;
};
SMemberKey MakeMemberKey(std::string_view kind, std::string_view className, std::string_view name);
} // namespace ox
