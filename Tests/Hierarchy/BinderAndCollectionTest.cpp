// Object collections, object-list lookups by name and the hierarchy binder.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/IHierarchy.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
// A root that counts its pre-renders.
class CBinderTestRoot : public CHierarchyObject
{
    OX_RTTI_CLASS(CBinderTestRoot, CHierarchyObject)
public:
    void PreRender() override
    {
        CHierarchyObject::PreRender();
        ++m_PreRenders;
    }
    int m_PreRenders = 0;
};

OX_RTTI_IMPLEMENT(CBinderTestRoot, "CBinderTestRoot", 0)

bool CBinderTestRoot::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// A bound hierarchy that records what reaches it.
class FakeHierarchy final : public IHierarchy
{
public:
    const std::string& GetName() const override { return m_Name; }
    std::shared_ptr<CHierarchyObject> GetRoot() override { return m_Root; }
    std::shared_ptr<CHierarchyObject> FindObject(std::string_view) override { return nullptr; }
    std::shared_ptr<CHierarchyObject> FindObjectByGuid(const VELL_GUID&) override { return nullptr; }
    void EnterLocation() override { m_Calls.push_back("enter"); }
    void LeaveLocation() override { m_Calls.push_back("leave"); }
    void Update(float deltaTime) override { m_Updates.push_back(deltaTime); }
    void PreRender() override { m_Calls.push_back("prerender"); }
    std::shared_ptr<CHierarchyObject> HitTest(const vec2& point, bool includeHidden) override
    {
        m_Calls.push_back(includeHidden ? "hit hidden" : "hit");
        return point.x > 0 ? m_Root : nullptr;
    }
    // Keys never reach the hierarchy itself: the binder asks its objects.
    bool KeyboardKeyDown(int) override
    {
        m_Calls.push_back("key");
        return true;
    }
    bool KeyboardKeyUp(int) override
    {
        m_Calls.push_back("key");
        return true;
    }
    bool Load(std::string_view, bool) override { return false; }
    bool Load(std::string_view, const std::shared_ptr<CHierarchyObject>&) override { return false; }
    bool LoadFromNode(IXMLNode&, bool) override { return false; }
    bool DoLoadFromNode(IXMLNode&, const std::shared_ptr<CHierarchyObject>&) override { return false; }
    void LoadResources() override {}
    bool SaveToStream(IStreamWriter&) override { return false; }

    std::string m_Name = "bound";
    std::shared_ptr<CHierarchyObject> m_Root;
    std::vector<std::string> m_Calls;
    std::vector<float> m_Updates;
};

class BinderAndCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Hierarchy = CHierarchy::Create("scene");
    }

    std::shared_ptr<CHierarchyObject> Make(const std::string& name,
                                           const std::shared_ptr<CHierarchyObject>& parent,
                                           const char* className = "CHierarchyObject")
    {
        auto object = m_Hierarchy->CreateObject(name, className, parent);
        EXPECT_TRUE(object) << name;
        return object;
    }

    static std::vector<std::string> Names(const CHierarchyObjectCollection& collection)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < collection.GetCount(); ++i)
            names.push_back(collection.GetObject(i)->GetName());
        return names;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
};

TEST_F(BinderAndCollectionTest, ObjectListsByNameTakeTheHolderThenSuffixedChildren)
{
    auto parent = Make("parent", nullptr);
    auto pieces = Make("Pieces", parent);
    Make("A", pieces);
    Make("B", pieces);
    Make("Pieces_1", parent);
    Make("PiecesX", parent);

    auto found = CHierarchyObjectCollection::FindObjectsByName(parent.get(), "Pieces");
    ASSERT_TRUE(found);
    EXPECT_EQ(Names(*found), (std::vector<std::string>{"A", "B", "Pieces_1"}));

    auto none = CHierarchyObjectCollection::FindObjectsByName(nullptr, "Pieces");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetCount(), 0u);
    EXPECT_EQ(CHierarchyObjectCollection::FindObjectsByName(parent.get(), nullptr)->GetCount(), 0u);
}

TEST_F(BinderAndCollectionTest, CollectionsAppendInOrder)
{
    auto parent = Make("parent", nullptr);
    auto first = std::make_shared<CHierarchyObjectCollection>();
    first->Add(Make("a", parent));
    auto second = std::make_shared<CHierarchyObjectCollection>();
    second->Add(Make("b", parent));
    second->Add(Make("c", parent));

    first->Append(second);
    EXPECT_EQ(Names(*first), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(second->GetCount(), 2u);
    first->Append(first);
    EXPECT_EQ(Names(*first), (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    first->Append(nullptr);
    EXPECT_EQ(first->GetCount(), 6u);
    EXPECT_EQ(first->GetObject(6), nullptr);
}

TEST_F(BinderAndCollectionTest, ABinderWithoutAHierarchyOnlyUpdatesItself)
{
    auto binder = std::static_pointer_cast<CHierarchyBinder>(Make("binder", nullptr, "CHierarchyBinder"));
    Make("child", binder);
    bool found = false;
    EXPECT_EQ(binder->FindObjectRaw(vec2{1, 1}, true, found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_FALSE(binder->KeyboardKeyDown(1));
    EXPECT_FALSE(binder->KeyboardKeyUp(2));
    binder->EnterLocation();
    binder->LeaveLocation();
    binder->Update(0.5f);
    binder->PreRender();
}

TEST_F(BinderAndCollectionTest, ABinderForwardsToItsHierarchy)
{
    auto binder = std::static_pointer_cast<CHierarchyBinder>(Make("binder", nullptr, "CHierarchyBinder"));
    auto bound = std::make_shared<FakeHierarchy>();
    auto root = std::static_pointer_cast<CBinderTestRoot>(
        CBinderTestRoot::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "root"));
    bound->m_Root = root;
    binder->BindHierarchy(bound);

    binder->EnterLocation();
    binder->LeaveLocation();
    // The root takes no keys.
    EXPECT_FALSE(binder->KeyboardKeyDown(1));
    EXPECT_FALSE(binder->KeyboardKeyUp(2));

    bool found = false;
    EXPECT_EQ(binder->FindObjectRaw(vec2{-1, 0}, false, found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(binder->FindObjectRaw(vec2{1, 0}, true, found), root.get());
    EXPECT_TRUE(found);
    EXPECT_EQ(bound->m_Calls, (std::vector<std::string>{"enter", "leave", "hit", "hit hidden"}));

    binder->Update(0.5f);
    binder->SetPaused(true);
    binder->Update(0.5f);
    binder->PreRender();
    EXPECT_EQ(bound->m_Updates, (std::vector<float>{0.5f, 0.0f}));
    EXPECT_EQ(root->m_PreRenders, 1);

    // Removal releases the bound hierarchy.
    m_Hierarchy->RemoveObject(binder);
    EXPECT_EQ(binder->GetBoundHierarchy(), nullptr);
    EXPECT_EQ(bound.use_count(), 1);
}
} // namespace
} // namespace ox
