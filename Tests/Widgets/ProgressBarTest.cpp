// The progress displays on the engine fixture: the value's clamping and
// "OnDone", the bar's three layers, the pie's geometry and the scenario scrub.

#include "HierarchyAndObjects/Hierarchy.h"
#include "Interfaces/2D/GfxCustom2D.h"
#include "Interfaces/2D/GfxImage2D.h"
#include "Objects/Scenario.h"
#include "PropertyEdit.h"
#include "RTTI/ValueText.h"
#include "WidgetFixture.h"
#include "Widgets/ProgressBars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace ox::test
{
// A bar that counts the runs of its "OnDone" actions.
class CDoneCountingBar : public CProgressBar
{
    OX_RTTI_CLASS(CDoneCountingBar, CProgressBar)
public:
    bool FireActions(std::string_view list) override
    {
        if (list == "OnDone")
            ++m_Done;
        return CProgressBar::FireActions(list);
    }
    int m_Done = 0;
};
OX_RTTI_IMPLEMENT(CDoneCountingBar, "CDoneCountingBar", 0)
bool CDoneCountingBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A scenario 4 s long that records the times it is scrubbed to.
class CScrubbedScenario : public CScenario
{
    OX_RTTI_CLASS(CScrubbedScenario, CScenario)
public:
    float UpdateTotalTime() override { return 4.0f; }
    void SetObjectsProperties(float time) override { m_Times.push_back(time); }
    std::vector<float> m_Times;
};
OX_RTTI_IMPLEMENT(CScrubbedScenario, "CScrubbedScenario", 0)
bool CScrubbedScenario::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using ProgressBarTest = WidgetFixture;

CGfxImage2D& Image(const std::shared_ptr<IGfxImage2D>& image)
{
    return dynamic_cast<CGfxImage2D&>(*image);
}

TEST_F(ProgressBarTest, SetProgressKeepsTheValueWithinZeroAndOneAndFiresOnDoneAtOne)
{
    auto bar = Make<CDoneCountingBar>("bar");
    bar->SetProgress(1.5f);
    EXPECT_EQ(bar->GetProgress(), 1.0f);
    EXPECT_EQ(bar->m_Done, 1);
    bar->SetProgress(1.0f);
    EXPECT_EQ(bar->m_Done, 2);
    bar->SetProgress(-0.2f);
    EXPECT_EQ(bar->GetProgress(), 0.0f);
    bar->SetProgress(std::nanf(""));
    EXPECT_EQ(bar->GetProgress(), 0.0f);
    EXPECT_EQ(bar->m_Done, 2);
}

TEST_F(ProgressBarTest, BarGrowsInsideTheMarginsAndRevealsItsTexture)
{
    auto bar = Make<CProgressBar>("bar");
    EXPECT_EQ(bar->CWidget::GetWidth(), 212.0f);
    EXPECT_EQ(bar->CWidget::GetHeight(), 33.0f);
    EditProperty(*bar, "Horizontal Mode", "0");
    bar->SetProgress(0.5f);
    Frame();
    CGfxImage2D& image = Image(bar->GetBarImage());
    EXPECT_FLOAT_EQ(image.GetWidth(), 206.0f);
    EXPECT_FLOAT_EQ(image.GetHeight(), 14.5f);
    float left = 0, top = 0, right = 0, bottom = 0;
    image.GetTextureRect(left, top, right, bottom);
    // The top half of the texture.
    EXPECT_EQ((std::vector<float>{left, top, right, bottom}), (std::vector<float>{0.0f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(image.GetTransform()->m[12], 3.0f);
    EXPECT_EQ(image.GetTransform()->m[13], 2.0f);
    EXPECT_FLOAT_EQ(Image(bar->GetBackgroundImage()).GetHeight(), 33.0f);

    EditProperty(*bar, "Wrap Bar UV", "1");
    Frame();
    image.GetTextureRect(left, top, right, bottom);
    EXPECT_EQ(bottom, 1.0f);
}

TEST_F(ProgressBarTest, LayersWithoutSourceStayHiddenAndTheForegroundCoversTheBar)
{
    auto bar = Make<CProgressBar>("bar");
    EditProperty(*bar, "Foreground Source", "");
    Frame();
    EXPECT_FALSE(bar->GetForegroundImage()->IsVisible());
    EXPECT_TRUE(bar->GetBarImage()->IsVisible());
    EXPECT_LT(bar->GetBackgroundImage()->GetRenderPriority(), bar->GetBarImage()->GetRenderPriority());
    EXPECT_LT(bar->GetBarImage()->GetRenderPriority(), bar->GetForegroundImage()->GetRenderPriority());
    bar->SetVisible(false);
    bar->SetVisible(true);
    EXPECT_FALSE(bar->GetForegroundImage()->IsVisible());
    EXPECT_TRUE(bar->GetBackgroundImage()->IsVisible());
}

TEST_F(ProgressBarTest, PieHasOneRimSegmentPerComplexityStepOfTheValue)
{
    struct Case
    {
        float value;
        const char* complexity;
        size_t vertices;
        size_t triangles;
    };
    // Value 0: the centre and two rim vertices at angle 0; a full pie closes
    // with a vertex at 2 pi.
    for (const Case& c : {Case{0.0f, "30", 3, 1}, Case{1.0f, "30", 33, 31}, Case{0.5f, "30", 18, 16},
                          Case{1.0f, "3", 8, 6}, Case{1.0f, "80", 53, 51}})
    {
        auto pie = MakeAt<CPieProgressBar>("pie", 0.0f, 0.0f, 100.0f, 100.0f);
        EditProperty(*pie, "Complexity", c.complexity);
        pie->SetProgress(c.value);
        Frame();
        const auto& custom = dynamic_cast<CGfxCustom2D&>(*pie->GetPie());
        EXPECT_EQ(custom.GetPositions().size(), c.vertices) << c.value << " " << c.complexity;
        EXPECT_EQ(custom.GetIndices().size(), c.triangles * 3) << c.value << " " << c.complexity;
        const vec3 last = custom.GetPositions().back();
        EXPECT_NEAR(last.x, 50.0f + 50.0f * std::cos(c.value * 6.2831855f), 1e-3f);
        EXPECT_NEAR(last.y, 50.0f + 50.0f * std::sin(c.value * 6.2831855f), 1e-3f);
        m_Scene->RemoveObject(pie);
    }
}

TEST_F(ProgressBarTest, PieClampsItsComplexityWhenEditedAndWhenLoaded)
{
    auto pie = MakeAt<CPieProgressBar>("pie", 0.0f, 0.0f, 100.0f, 100.0f);
    EditProperty(*pie, "Complexity", "3");
    EXPECT_EQ(pie->GetComplexity(), 5);
    EditProperty(*pie, "Complexity", "80");
    EXPECT_EQ(pie->GetComplexity(), 50);
    // As loaded data: written without a change report.
    ASSERT_TRUE(pie->SetPropertyText("", "Complexity", "1000000000"));
    pie->SetProgress(1.0f);
    Frame();
    EXPECT_EQ(dynamic_cast<CGfxCustom2D&>(*pie->GetPie()).GetPositions().size(), 53u);
}

TEST_F(ProgressBarTest, ProgressScenarioScrubsItsTargetFromStartToEnd)
{
    auto scenario = Make<CScrubbedScenario>("scenario");
    auto progress = Make<CProgressScenario>("progress");
    EditProperty(*progress, "Target Scenario", GuidToString(scenario->GetGUID()));
    progress->SetProgress(0.25f);
    progress->SetProgress(2.0f);
    EXPECT_EQ(scenario->m_Times, (std::vector<float>{0.0f, 1.0f, 4.0f}));
}
} // namespace
} // namespace ox::test
