// Hierarchy nodes: names, child lists, moves, walks and tree order.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace ox
{
// Records the moves its parent reports.
class CNodeTestRecorder : public CHierarchyObject
{
    OX_RTTI_CLASS(CNodeTestRecorder, CHierarchyObject)
public:
    void OnChildMoved(CHierarchyObject& child, uint32_t oldIndex, uint32_t newIndex) override
    {
        m_Moves.emplace_back(child.GetName(), oldIndex, newIndex);
    }
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> m_Moves;
};

OX_RTTI_IMPLEMENT(CNodeTestRecorder, "CNodeTestRecorder", 0)

bool CNodeTestRecorder::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class HierarchyObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }

    // A node under parent (none: a root), kept alive by the fixture.
    template <class T = CHierarchyObject>
    std::shared_ptr<T> Node(const std::string& name,
                            const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto node = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), name));
        if (parent)
        {
            node->SetParent(parent);
            parent->AddChild(node);
        }
        m_Nodes.push_back(node);
        return node;
    }

    std::string Names(const CHierarchyObject& parent)
    {
        std::string names;
        for (uint32_t i = 0; i < parent.GetChildCount(); ++i)
            names += parent.GetChildRaw(i)->GetName();
        return names;
    }

    std::vector<std::shared_ptr<CHierarchyObject>> m_Nodes;
};

TEST_F(HierarchyObjectTest, NamesAreUniqueAmongSiblingsAndAbsoluteThroughParents)
{
    auto menu = Node("Menu");
    auto panel = Node("Panel", menu);
    auto button = Node("Button", panel);
    auto other = Node("Other", panel);
    EXPECT_EQ(button->GetNameAbsolute(), "Menu.Panel.Button");
    EXPECT_EQ(menu->GetNameAbsolute(), "Menu");
    EXPECT_TRUE(button->SetName("Button"));
    EXPECT_FALSE(button->SetName("Other"));
    EXPECT_EQ(button->GetName(), "Button");
    EXPECT_TRUE(button->SetName("Renamed"));
    EXPECT_EQ(panel->FindChild("Renamed"), button);
    EXPECT_EQ(panel->FindChild("Button"), nullptr);
    EXPECT_TRUE(button->HasAncestor(*menu));
    EXPECT_TRUE(button->IsChildOf(*panel));
    EXPECT_FALSE(button->IsChildOf(*menu));
    EXPECT_EQ(panel->GetChildIndex(*menu), -1);
    EXPECT_EQ(panel->GetChild(9), nullptr);
}

TEST_F(HierarchyObjectTest, ReorderingReportsEveryMove)
{
    auto parent = Node<CNodeTestRecorder>("P");
    auto k = Node("K", parent);
    auto l = Node("L", parent);
    auto m = Node("M", parent);
    auto n = Node("N", parent);
    EXPECT_FALSE(parent->MoveChildUp(*k));
    EXPECT_FALSE(parent->MoveChildDown(*n));
    EXPECT_FALSE(parent->MoveChildToIndex(*k, 4));
    EXPECT_TRUE(parent->MoveChildToIndex(*k, 0));
    EXPECT_TRUE(parent->m_Moves.empty());

    EXPECT_TRUE(k->MoveToIndex(2));
    EXPECT_EQ(Names(*parent), "LMKN");
    EXPECT_TRUE(m->MoveDown());
    EXPECT_EQ(Names(*parent), "LKMN");
    EXPECT_TRUE(n->MoveUp());
    EXPECT_EQ(Names(*parent), "LKNM");
    using Move = std::tuple<std::string, uint32_t, uint32_t>;
    EXPECT_EQ(parent->m_Moves, (std::vector<Move>{{"K", 0, 2}, {"M", 1, 2}, {"N", 3, 2}}));
}

TEST_F(HierarchyObjectTest, WalksSurviveChildrenAddedAndRemoved)
{
    auto parent = Node("P");
    auto a = Node("A", parent);
    auto b = Node("B", parent);
    auto c = Node("C", parent);
    std::string visited;
    parent->ForEachChild(
        [&](CHierarchyObject& child)
        {
            visited += child.GetName();
            if (&child == a.get())
            {
                parent->RemChild(*a); // removing itself must not skip B
                Node("D", parent);
            }
        });
    EXPECT_EQ(visited, "ABC");
    EXPECT_EQ(Names(*parent), "BCD");
    parent->RemChild(*a); // not a child any more: nothing happens
    EXPECT_EQ(Names(*parent), "BCD");
}

TEST_F(HierarchyObjectTest, TreeOrderAndSearchesByClass)
{
    auto root = Node("R");
    auto a = Node<CNodeTestRecorder>("A", root);
    auto a1 = Node("A1", a);
    auto b = Node("B", root);
    auto b1 = Node<CNodeTestRecorder>("B1", b);
    EXPECT_TRUE(a1->IsAfter(*a));
    EXPECT_FALSE(a->IsAfter(*a1));
    EXPECT_TRUE(b->IsAfter(*a));
    EXPECT_TRUE(b1->IsAfter(*a1));
    EXPECT_FALSE(a1->IsAfter(*b));
    EXPECT_FALSE(a->IsAfter(*Node("Elsewhere")));

    auto recorders = root->FindChildrenOfType(CNodeTestRecorder::GetStaticTypeInfoRaw());
    ASSERT_EQ(recorders->GetCount(), 2u);
    EXPECT_EQ(recorders->GetObject(0), a);
    EXPECT_EQ(recorders->GetObject(1), b1);
    EXPECT_EQ(a->FindChildrenOfType(CNodeTestRecorder::GetStaticTypeInfoRaw())->GetObject(0), a);
    EXPECT_FALSE(root->FindChildrenOfType(nullptr));
    EXPECT_EQ(a1->FindAncestorOfType(CNodeTestRecorder::GetStaticTypeInfoRaw()), a);
    EXPECT_EQ(b->FindAncestorOfType(CNodeTestRecorder::GetStaticTypeInfoRaw()), nullptr);
    std::string order;
    root->WalkSubtree([&](CHierarchyObject& node) { order += node.GetName() + " "; });
    EXPECT_EQ(order, "R A A1 B B1 ");
}
} // namespace
} // namespace ox
