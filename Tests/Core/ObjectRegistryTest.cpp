#include "Core/ObjectRegistry.h"
#include "Core/StringUtils.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ObjectTable.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

using namespace ox;

namespace
{
std::shared_ptr<CHierarchyObject> MakeNode(const VELL_GUID& guid, const char* name)
{
    return std::static_pointer_cast<CHierarchyObject>(
        CHierarchyObject::GetStaticTypeInfo()->CreateInstance(guid, name));
}
} // namespace

TEST(ObjectRegistry, FindReserveAndUnregister)
{
    ASSERT_TRUE(test::EnsureRegistered());
    ObjectTable::Clear();
    VELL_GUID guid = NewVellGuid();
    auto first = MakeNode(guid, "first");
    ObjectRegistry::RegisterObject(*first);
    EXPECT_EQ(ObjectRegistry::FindObject(guid), first);

    // Two GUIDs that differ only in the trailing word are one key.
    VELL_GUID tagged = guid;
    tagged.m_word = 7;
    EXPECT_EQ(ObjectRegistry::FindObject(tagged), first);

    // A second registration of the GUID wins; unregistering the first then
    // leaves the second.
    auto second = MakeNode(guid, "second");
    ObjectRegistry::RegisterObject(*second);
    EXPECT_EQ(ObjectRegistry::FindObject(guid), second);
    ObjectRegistry::UnregisterObject(*first);
    EXPECT_EQ(ObjectRegistry::FindObject(guid), second);

    // Reserving a registered GUID empties its entry, which still counts as taken.
    ObjectRegistry::ReserveGuid(guid);
    EXPECT_FALSE(ObjectRegistry::FindObject(guid));
    EXPECT_TRUE(ObjectRegistry::IsGuidRegistered(guid));

    const VELL_GUID other = NewVellGuid();
    auto third = MakeNode(other, "third");
    ObjectRegistry::RegisterObject(*third);
    std::vector<std::shared_ptr<CHierarchyObject>> all;
    ObjectRegistry::GetAllObjects(all); // reserved entries are skipped
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], third);

    ObjectRegistry::UnregisterObject(*third);
    EXPECT_FALSE(ObjectRegistry::IsGuidRegistered(other));
    EXPECT_FALSE(ObjectRegistry::FindObject(VELL_GUID()));
    ObjectRegistry::Lock();
    ObjectRegistry::Lock(); // the lock may be taken again by its holder
    ObjectRegistry::Unlock();
    ObjectRegistry::Unlock();
    ObjectTable::Clear();
}
