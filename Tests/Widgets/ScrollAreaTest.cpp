// The scroll area's indicators for a scroll fraction.

#include "Widgets/ScrollArea.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "LogCapture.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RttiTestSupport.h"
#include "Widgets/ScrollBar.h"

#include <gtest/gtest.h>

namespace ox::test
{
namespace
{
class ScrollAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        m_Scene = CHierarchy::Create("scroll");
        m_Area = Make<CScrollArea>("area", nullptr);
        m_Area->SetPosition(vec2{100.0f, 50.0f});
        m_Area->SetWidth(200.0f);
        m_Area->SetHeight(300.0f);
        m_Panel = Make<CWidget>("indicator", m_Area);
        m_Panel->SetWidth(10.0f);
        m_Panel->SetHeight(40.0f);
        m_Bar = Make<CScrollBar>("bar", m_Area);
        m_Area->SetScrollbarPanel(m_Panel);
        m_Area->SetScrollbar(m_Bar);
    }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }

    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CScrollArea> m_Area;
    std::shared_ptr<CWidget> m_Panel;
    std::shared_ptr<CScrollBar> m_Bar;
};
} // namespace

TEST_F(ScrollAreaTest, TheIndicatorTravelsAlongTheRightEdge)
{
    m_Area->AdjustScrollPosition(0.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetPosition().x, 190.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetPosition().y, 0.0f);
    EXPECT_TRUE(m_Area->IsIndicatorShown());
    m_Area->AdjustScrollPosition(1.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetPosition().y, 260.0f);
    m_Area->AdjustScrollPosition(0.5f);
    EXPECT_FLOAT_EQ(m_Panel->GetPosition().y, 130.0f);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0.5f);
    EXPECT_FALSE(m_Area->IsUpdatingBar());
}

TEST_F(ScrollAreaTest, NoTravelMovesNothing)
{
    m_Panel->SetHeight(300.0f);
    m_Panel->SetPosition(vec2{1.0f, 2.0f});
    m_Area->AdjustScrollPosition(0.5f);
    EXPECT_FLOAT_EQ(m_Panel->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0.0f);
    EXPECT_FALSE(m_Area->IsIndicatorShown());
}

TEST_F(ScrollAreaTest, ADraggedBarKeepsItsValue)
{
    ScopedLogCapture log;
    m_Bar->SetDragging(true);
    m_Area->AdjustScrollPosition(0.5f);
    EXPECT_FLOAT_EQ(m_Panel->GetPosition().y, 130.0f);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0.0f);
    EXPECT_EQ(log.Count("DraggingScrollBar"), 1u);
}

TEST_F(ScrollAreaTest, TheBarFadesInOncePerCycle)
{
    m_Area->SetScrollbarFade(true, 0.5f);
    m_Area->AdjustScrollPosition(0.25f);
    EXPECT_TRUE(m_Area->IsBarFadeRunning());
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0.25f);
    m_Area->OnScrollBarFadeInFinished(SEventCallInfo{});
    EXPECT_TRUE(m_Area->IsBarShown());
    EXPECT_FALSE(m_Area->IsBarFadeRunning());
    m_Area->AdjustScrollPosition(0.5f);
    EXPECT_FALSE(m_Area->IsBarFadeRunning());
}
} // namespace ox::test
