#include "RTTI/MemberIdentity.h"

#include "Utilities/Hashing.h"
#include "Utilities/Log.h"

#include <cstring>

namespace ox
{
uint64_t HashString64(std::string_view text)
{
    Util::Hash64 hasher;
    hasher.Update(text.data(), text.size());
    return hasher.Digest();
}

uint64_t HashStrings64(std::initializer_list<std::string_view> pieces)
{
    Util::Hash64 hasher;
    for (std::string_view piece : pieces)
        hasher.Update(piece.data(), piece.size());
    return hasher.Digest();
}

uint64_t GenerateRTTIPathHash(std::string_view kind, std::string_view scope, std::string_view name)
{
    return HashStrings64({kind, scope, name});
}

GUID GuidFromPathHash(uint64_t pathHash)
{
    GUID guid;
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<uint8_t>(pathHash >> (8 * i));
    return guid;
}

GUID GenerateGuid(std::string_view kind, std::string_view scope, std::string_view name, uint64_t precomputed)
{
    const uint64_t computed = GenerateRTTIPathHash(kind, scope, name);
    if (precomputed != 0)
    {
        OX_ASSERT(precomputed == computed && "PathHash == GenerateRTTIPathHash( Type , Scope , Name )");
        return GuidFromPathHash(precomputed);
    }
    return GuidFromPathHash(computed);
}

STypeKey MakeTypeKey(const char* name)
{
    STypeKey key;
    key.m_Name = name ? name : "";
    key.m_Length = std::strlen(key.m_Name);
    const std::string_view text(key.m_Name, key.m_Length);
    key.m_NameHash = HashString64(text);
    key.m_PathHash = GenerateRTTIPathHash("CTypeInfo", "", text);
    return key;
}

SFieldKey MakeFieldKey(std::string_view className, std::string_view group, std::string_view name)
{
    SFieldKey key;
    key.m_Name = name;
    key.m_Group = group;
    key.m_NameHash = HashString64(name);
    if (group.empty())
    {
        key.m_FullNameHash = key.m_NameHash;
        key.m_PathHash = GenerateRTTIPathHash("CClassField", className, name);
    }
    else
    {
        key.m_FullNameHash = HashStrings64({group, ".", name});
        key.m_PathHash = HashStrings64({"CClassField", className, group, ".", name});
    }
    return key;
}

SMemberKey MakeMemberKey(std::string_view kind, std::string_view className, std::string_view name)
{
    SMemberKey key;
    key.m_Name = name;
    key.m_NameHash = HashString64(name);
    key.m_PathHash = GenerateRTTIPathHash(kind, className, name);
    return key;
}
} // namespace ox
