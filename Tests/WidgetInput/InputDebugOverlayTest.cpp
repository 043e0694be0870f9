// The input debug overlay over a null renderer: developer flags, dotted names
// shortened to the screen width, and the fast-grab mark.

#include "BakedTestFont.h"
#include "Input/InputDebugText.h"
#include "Input/InputServices.h"
#include "Interfaces/GfxFontServices.h"
#include "NullGfxRendererFixture.h"
#include "WidgetInputTestSupport.h"

namespace ox::test
{
namespace
{
class InputDebugOverlayTest : public NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        HierarchyServices().m_Renderer = m_Renderer;
        InputServices().m_PrintDebugText = [this](const std::string& text, const color&, float)
        { m_Lines.push_back(text); };
        OpenManagedScene(m_Scene, m_Manager);
    }
    void TearDown() override
    {
        CloseManagedScene(m_Manager);
        m_Scene.reset();
        InputServices() = {};
        HierarchyServices().m_Renderer = nullptr;
        StopRenderer();
    }

    // The overlay measures with the debug font, served here from baked data.
    CBakedTestFont m_DebugFont{7, 6, 12, "ostradebugfont"};
    std::vector<std::string> m_Lines;
    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CWidgetsInputManager> m_Manager;
};

TEST_F(InputDebugOverlayTest, NothingIsDrawnWithoutTheDeveloperFlags)
{
    InputServices().m_HasDebugFlags = [](uint32_t bits) { return bits != 5; };
    EXPECT_FALSE(m_Manager->DrawDebugInfo());
    EXPECT_TRUE(m_Lines.empty());
}

TEST_F(InputDebugOverlayTest, DottedNamesLoseTheirLeadingPartsUntilTheyFit)
{
    const std::string label = "Last input pos widget: ";
    ASSERT_GT(MeasureDebugText(label), 0.0f) << "the debug font measures";
    EXPECT_EQ(FitDottedName(label, "a.bb.ccc", 1e6f), label + "a.bb.ccc");
    EXPECT_EQ(FitDottedName(label, "a.bb.ccc", MeasureDebugText(label + "bb.ccc")), label + "bb.ccc");
    EXPECT_EQ(FitDottedName(label, "a.bb.ccc", MeasureDebugText(label + "ccc")), label + "ccc");
    EXPECT_EQ(FitDottedName(label, "a.bb.ccc", 1.0f), label + "ccc") << "no dot left: it stops";
    EXPECT_EQ(MeasureDebugText(""), 0.0f);
}

TEST_F(InputDebugOverlayTest, WithoutADebugFontDefinitionTextsMeasureNothingAndTheOverlayStillDraws)
{
    GfxFontServices().m_LookupFontDefinition = [](const std::string&, SGfxFontDescription&) { return false; };
    InputServices().m_HasDebugFlags = [](uint32_t) { return true; };
    EXPECT_EQ(MeasureDebugText("Last input pos widget: "), 0.0f);
    EXPECT_EQ(FitDottedName("label: ", "a.bb.ccc", 1.0f), "label: a.bb.ccc");
    m_Manager->DrawDebugInfo();
    m_Manager->DrawDebugInfo();
}

TEST_F(InputDebugOverlayTest, AFastGrabIsMarked)
{
    InputServices().m_HasDebugFlags = [](uint32_t) { return true; };
    auto widget = std::static_pointer_cast<CJournalWidget>(
        m_Scene->CreateObject("item", CJournalWidget::GetStaticTypeInfoRaw(), nullptr));
    widget->SetWidth(50);
    widget->SetHeight(50);
    widget->m_Gestures = {EGestureType::Grab};
    ASSERT_EQ(m_Manager->CreateSequence({10, 10}, false, false), TOUCH_SEQUENCE_ID);
    SGrabGestureEventInfo grab;
    grab.type = EGestureType::Grab;
    grab.state = EGestureState::Began;
    grab.fastGrab = true;
    m_Manager->OnGestureBegan(TOUCH_SEQUENCE_ID, &grab);

    EXPECT_TRUE(m_Manager->DrawDebugInfo());
    const std::string expected = "Grab-fast (sequence: 123) gesture on: " + widget->GetNameAbsolute();
    EXPECT_NE(std::find(m_Lines.begin(), m_Lines.end(), expected), m_Lines.end());
    EXPECT_NE(std::find(m_Lines.begin(), m_Lines.end(), "Input filter: NO FILTER"), m_Lines.end());
}
} // namespace
} // namespace ox::test
