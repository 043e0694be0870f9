// The small questions others ask of the project and its entries.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "ProjectFixture.h"
#include "ProjectObjects/MapRecord.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/ValueText.h"
#include "SchemaAndProperty/Property.h"

#include <gtest/gtest.h>

namespace ox
{
namespace
{
class ProjectQueriesTest : public test::ProjectFixture
{
protected:
    void TearDown() override { ProjectServices() = SProjectServices(); }
};

TEST_F(ProjectQueriesTest, AHierarchyIsShownAsMapAsActiveHudOrAsStructure)
{
    auto structure = CHierarchy::Create("structure");
    auto binder = std::dynamic_pointer_cast<CHierarchyBinder>(
        structure->CreateObject("hudBinder", CHierarchyBinder::GetStaticTypeInfoRaw(), structure->GetRoot()));
    m_Project->SetStructureHierarchy(structure, nullptr);
    auto map = CHierarchy::Create("map");
    m_Project->SetCurrentMap(map);
    auto other = CHierarchy::Create("other");
    EXPECT_TRUE(m_Project->IsHierarchyShown(map));
    EXPECT_TRUE(m_Project->IsHierarchyShown(structure));
    EXPECT_FALSE(m_Project->IsHierarchyShown(other));

    auto hud = Make<CProject_TypedHUD>("hud");
    ASSERT_TRUE(hud->SetPropertyText("Binding", "Hierarchy Binder", GuidToString(binder->GetGUID())));
    ASSERT_TRUE(hud->SetPropertyText("Binding", "Location Types", "CProject_Location"));
    auto hudMap = CHierarchy::Create("hudMap");
    SMapRecord record;
    record.m_Hierarchy = hudMap;
    m_Project->AddMapRecord(hud, record);
    m_Project->RegisterTypedHUD(hud);
    EXPECT_FALSE(m_Project->IsHierarchyShown(hudMap)) << "not in use";
    hud->OnMapEntered(Make<CProject_Location>("room"));
    EXPECT_TRUE(m_Project->IsHierarchyShown(hudMap));
}

TEST_F(ProjectQueriesTest, LeavingTheGameContent)
{
    auto content = Make<CProject_GameContent>("Content_SE");
    auto room = Make<CProject_Location>("room", content);
    auto menu = Make<CProject_Hierarchy>("menu");
    auto extras = Make<CProject_Extras>("extras");
    auto guide = Make<CProject_StrategyGuide>("guide");

    EXPECT_FALSE(m_Project->MustLeaveGameContent(menu)) << "no content on either side";
    m_Project->SetCurrentGameContent(content);
    EXPECT_FALSE(m_Project->MustLeaveGameContent(room));
    EXPECT_TRUE(m_Project->MustLeaveGameContent(menu));
    EXPECT_TRUE(m_Project->MustLeaveGameContent(extras));
    ASSERT_TRUE(extras->SetPropertyText("", "Can enter from game", "1"));
    EXPECT_FALSE(m_Project->MustLeaveGameContent(extras));
    EXPECT_FALSE(m_Project->MustLeaveGameContent(guide));

    EXPECT_FALSE(CProject_GameContent::IsInsideGameContent(content)) << "the content itself is not tested";
    EXPECT_TRUE(CProject_GameContent::IsInsideGameContent(room));
    auto nested = Make<CProject_GameContent>("nested", content);
    EXPECT_TRUE(CProject_GameContent::IsInsideGameContent(nested));
}

TEST_F(ProjectQueriesTest, TheContentValueIsItsPlayedTime)
{
    EXPECT_EQ(m_Project->GetGameContentValue(), 0);
    auto content = Make<CProject_GameContent>("Content_SE");
    content->SetPlayedTime(123456);
    m_Project->SetCurrentGameContent(content);
    EXPECT_EQ(m_Project->GetGameContentValue(), 123456);
    EXPECT_EQ(CProject::GetCurrentScreenScrollSpeed(), 300.0f);
    CProject::SetCurrent(nullptr);
    EXPECT_EQ(CProject::GetCurrentScreenScrollSpeed(), 300.0f) << "without a project";
}

TEST_F(ProjectQueriesTest, PrimaryTypeMovesTheStateOnlyWhileAchievementsAreOn)
{
    std::string profile = "alice";
    ProjectServices().m_ActiveProfileKey = [&profile] { return profile; };
    ASSERT_TRUE(m_Project->SetPropertyText("", "is_ce", "0"));
    auto achievements = Make<CProject_Achievements>("Achievements");
    ASSERT_TRUE(achievements->SetPropertyText("", "Enable in Standard Content", "0"));
    // Through the property view, as the editor changes it.
    const auto change = [&achievements](const char* type)
    {
        std::shared_ptr<IProperty> property = achievements->GetProperty("", "Primary Type");
        ASSERT_TRUE(property);
        property->SetValue(type);
    };
    change("2");
    EXPECT_EQ(achievements->GetSaveCount(), 0) << "off: the base notice only";
    EXPECT_EQ(achievements->GetPreviousPrimaryType(), 0);

    ASSERT_TRUE(achievements->SetPropertyText("", "Enable in Standard Content", "1"));
    change("1");
    EXPECT_EQ(achievements->GetSaveCount(), 1) << "stored under the previous type";
    EXPECT_EQ(achievements->GetPrimaryType(), 1);
    EXPECT_EQ(achievements->GetPreviousPrimaryType(), 1);
    EXPECT_EQ(achievements->GetProfileKey(), "alice") << "the same user's state again";
}
} // namespace
} // namespace ox
