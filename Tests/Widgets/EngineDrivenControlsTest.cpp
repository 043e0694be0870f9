// Controls that follow the engine around them: the parallax widget's cursor,
// the snap panel's window changes and the achievement widget's input during
// cut-scenes, on the whole engine core.

#include "HierarchyAndObjects/Hierarchy.h"
#include "Input/IActiveWidgetsFilter.h"
#include "Input/IWidgetsInputManager.h"
#include "ProjectObjects/Project.h"
#include "WidgetFixture.h"
#include "Widgets/AchievementWidget.h"
#include "Widgets/ParallaxWidget.h"
#include "Widgets/SnapPanel.h"

namespace ox::test
{
namespace
{
using EngineDrivenControlsTest = WidgetFixture;

TEST_F(EngineDrivenControlsTest, TheCursorSetsTheParallaxView)
{
    auto widget = Make<CParallaxWidget>("parallax");
    ASSERT_TRUE(widget);
    MouseMove(vec2{kWindowWidth / 2.0f, kWindowHeight / 2.0f});
    Frame();
    EXPECT_NEAR(widget->GetView().x, 0.0f, 1e-5f);
    EXPECT_NEAR(widget->GetView().y, 0.0f, 1e-5f);

    // The top-left corner is (1, 1), then stretched by the 4:3 aspect.
    MouseMove(vec2{0.0f, 0.0f});
    Frame();
    EXPECT_NEAR(widget->GetView().x, 1.3333f, 1e-4f);
    EXPECT_NEAR(widget->GetView().y, 1.0f, 1e-5f);
}

TEST_F(EngineDrivenControlsTest, ASubscribedSnapPanelSnapsOnEveryWindowChange)
{
    auto anchor = MakeAt<CHierarchyObject2D>("anchor", 10.0f, 20.0f, 0.0f, 0.0f);
    auto panel = MakeAt<CSnapPanel>("snap", 0.0f, 0.0f, 100.0f, 100.0f);
    ASSERT_TRUE(anchor && panel);
    panel->SetAnchors(anchor, nullptr);
    panel->OnWindowChanged(vec2i{1024, 768});
    panel->OnWindowChanged(vec2i{1024, 768}); // connected once only

    anchor->SetPosition(vec2{30.0f, 40.0f});
    m_Project->SetGameAreaSize(vec2i{800, 600});
    EXPECT_FLOAT_EQ(panel->GetPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(panel->GetPosition().y, 40.0f);
    EXPECT_FLOAT_EQ(panel->GetWidth(), 70.0f) << "the right edge stays";
}

TEST_F(EngineDrivenControlsTest, AnAchievementWidgetKeepsItsInputDuringACutScene)
{
    auto achievement = Make<CAchievementWidget>("achievement");
    auto plain = Make<CWidget>("plain");
    ASSERT_TRUE(achievement && plain);
    IActiveWidgetsFilter* filter = m_InputManager->GetActiveWidgetsFilter();
    ASSERT_NE(filter, nullptr);
    filter->BlockClass("CWidget", EInputPriority::CUTSCENE);
    filter->AllowClass("CAchievementWidget", EInputPriority::CUTSCENE);
    EXPECT_TRUE(filter->IsWidgetActive(achievement.get()));
    EXPECT_FALSE(filter->IsWidgetActive(plain.get()));
}
} // namespace
} // namespace ox::test
