#include "GameLibrary/SwitcherOverlayButton.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/RttiSystem.h"
#include "RttiTestSupport.h"
#include "Widgets/HierarchySwitcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
namespace
{
std::vector<std::string>& Clicks()
{
    static std::vector<std::string> clicks;
    return clicks;
}
} // namespace

// A switcher that notes the clicks that reach it.
class CNotingSwitcher : public CHierarchySwitcher
{
    OX_RTTI_CLASS(CNotingSwitcher, CHierarchySwitcher)
protected:
    void Click(int32_t type, const vec2& position) override
    {
        Clicks().push_back(GetName());
        CHierarchySwitcher::Click(type, position);
    }
};

OX_RTTI_IMPLEMENT(CNotingSwitcher, "CNotingSwitcher", 0)

bool CNotingSwitcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class SwitcherOverlayButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        Clicks().clear();
        Make(false);
    }

    void Make(bool editMode)
    {
        m_Scene = CHierarchy::Create("scene", editMode);
        m_Root = m_Scene->CreateObject("root", CHierarchyObject2D::GetStaticTypeInfoRaw(), nullptr);
        m_Button = Place<CSwitcherOverlayButton>("button", {0.0f, 0.0f}, 100.0f);
        m_First = Place<CNotingSwitcher>("first", {50.0f, 50.0f}, 20.0f);
        m_Second = Place<CNotingSwitcher>("second", {90.0f, 10.0f}, 40.0f);
        m_Away = Place<CNotingSwitcher>("away", {300.0f, 300.0f}, 20.0f);
    }

    template <class T> std::shared_ptr<T> Place(const char* name, vec2 position, float size)
    {
        auto object =
            std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), m_Root));
        EXPECT_TRUE(object);
        object->SetWidth(size);
        object->SetHeight(size);
        object->SetPosition(position);
        return object;
    }

    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CHierarchyObject> m_Root;
    std::shared_ptr<CSwitcherOverlayButton> m_Button;
    std::shared_ptr<CNotingSwitcher> m_First;
    std::shared_ptr<CNotingSwitcher> m_Second;
    std::shared_ptr<CNotingSwitcher> m_Away;
};

TEST_F(SwitcherOverlayButtonTest, DeclaresFindSwitcherForScripts)
{
    const std::shared_ptr<CClassTypeInfo> type = CSwitcherOverlayButton::GetStaticTypeInfo();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetName(), "CSwitcherOverlayButton");
    ASSERT_TRUE(type->GetSuper());
    EXPECT_EQ(type->GetSuper()->GetName(), "CImageButton");
    EXPECT_TRUE(type->FindOwnFunction("FindSwitcher"));
}

TEST_F(SwitcherOverlayButtonTest, ShowsOnlyOverAUsableSwitcher)
{
    m_Button->EnterLocation();
    // The overlapped switchers, once each, however often it searches.
    EXPECT_EQ(m_Button->GetSwitcherCount(), 2u);
    m_Button->FindSwitcher();
    EXPECT_EQ(m_Button->GetSwitcherCount(), 2u);

    m_First->SetVisible(false);
    m_Second->SetNoInput(true);
    m_Button->Update(0.0f);
    EXPECT_FALSE(m_Button->IsVisibleLocal());
    m_Second->SetNoInput(false);
    m_Button->Update(0.0f);
    EXPECT_TRUE(m_Button->IsVisibleLocal());

    // A destroyed switcher is skipped.
    m_Second.reset();
    m_Scene.reset();
    m_Button->Update(0.0f);
    EXPECT_FALSE(m_Button->IsVisibleLocal());
}

TEST_F(SwitcherOverlayButtonTest, ClickReachesTheFirstVisibleSwitcherOnly)
{
    m_Button->EnterLocation();
    m_Button->Click(0, vec2{60.0f, 60.0f});
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"first"}));
    // Input acceptance is not asked for a click; visibility is.
    m_First->SetNoInput(true);
    m_Button->Click(0, vec2{60.0f, 60.0f});
    m_First->SetVisible(false);
    m_Button->Click(0, vec2{60.0f, 60.0f});
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"first", "first", "second"}));

    // Leaving forgets the switchers; entering again finds them afresh.
    m_Button->LeaveLocation();
    EXPECT_EQ(m_Button->GetSwitcherCount(), 0u);
    m_Button->Click(0, vec2{});
    EXPECT_EQ(Clicks().size(), 3u);
    m_Away->SetPosition(vec2{10.0f, 10.0f});
    m_Button->EnterLocation();
    EXPECT_EQ(m_Button->GetSwitcherCount(), 3u);
}

TEST_F(SwitcherOverlayButtonTest, EditorHierarchyNeitherSearchesNorHides)
{
    Make(true);
    m_Button->EnterLocation();
    EXPECT_EQ(m_Button->GetSwitcherCount(), 0u);
    m_Button->Update(0.0f);
    EXPECT_TRUE(m_Button->IsVisibleLocal());
}
} // namespace
} // namespace ox
