// A button and a two-line label drawn by the OpenGL back end through the
// renderer front end, compared with a committed picture. Runs under Xvfb.

#include "FontTestSupport.h"
#include "GLFrontEndFixture.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "RttiTestSupport.h"
#include "Widgets/Button.h"
#include "Widgets/Label.h"
#include "Widgets/WidgetServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace ox::test
{
namespace
{
constexpr int kWidth = 160;
constexpr int kHeight = 96;

class WidgetGlGoldenTest : public GLFrontEndFixture
{
protected:
    void SetUp() override
    {
        if (!std::ifstream(TestFontPath()))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_TRUE(EnsureRegistered());
        ASSERT_NO_FATAL_FAILURE(StartFrontEnd(kWidth, kHeight, color{0.2f, 0.2f, 0.3f, 1.0f}));
        m_Disk = std::make_unique<ScopedDiskFonts>();
        DescribeDiskFace("dejavu", "DejaVuSans.ttf", 16.0f);
        GfxFontServices().m_SkipBakedFonts = true;
        HierarchyServices().m_Renderer = m_Renderer;
        WidgetServices().m_GetFont = [this](const std::string& name) { return m_Renderer->GetFont(name); };
        m_Hierarchy = CHierarchy::Create("widgets");
    }

    void TearDown() override
    {
        m_Hierarchy.reset();
        WidgetServices() = SWidgetServices{};
        HierarchyServices().m_Renderer = nullptr;
        m_Disk.reset();
        StopFrontEnd();
    }

    // Puts the object's drawables (and its children's) into the drawn scene.
    void Show(CHierarchyObject2D& object)
    {
        object.SetRenderScene(std::static_pointer_cast<void>(m_Scene), true);
        object.LoadGfx();
    }

    std::vector<uint32_t> DrawWidgets()
    {
        m_Hierarchy->Update(0.0f);
        m_Hierarchy->PreRenderAndRender();
        return DrawFrame();
    }

    template <class T> std::shared_ptr<T> Make(const char* name)
    {
        return std::static_pointer_cast<T>(
            m_Hierarchy->CreateObject(name, T::GetStaticTypeInfoRaw(), nullptr));
    }

    std::unique_ptr<ScopedDiskFonts> m_Disk;
    std::shared_ptr<CHierarchy> m_Hierarchy;
};
} // namespace

TEST_F(WidgetGlGoldenTest, AButtonAndATwoLineLabel)
{
    RegisterImage("button_up.png", 4, 4, std::vector<uint32_t>(16, 0xFF3080E0u));
    const auto button = Make<CButton>("button");
    ASSERT_TRUE(button);
    button->SetPosition(vec2{8.0f, 8.0f});
    button->SetWidth(96.0f);
    button->SetHeight(28.0f);
    ASSERT_TRUE(button->SetPropertyText("", "Texture Name (up)", "button_up.png"));
    ASSERT_TRUE(button->SetPropertyText("", "Font Name", "dejavu"));
    ASSERT_TRUE(button->SetPropertyText("", "Caption", "Play"));
    button->OnCreate(false);
    Show(*button);
    // The disk font is read when the drawable first needs it: lay the caption
    // out again now that its text can be measured, as a font change does.
    button->RefreshTexts();

    const auto label = Make<CLabel>("label");
    ASSERT_TRUE(label);
    label->SetPosition(vec2{8.0f, 44.0f});
    label->SetWidth(140.0f);
    label->SetHeight(48.0f);
    label->SetFont("dejavu");
    label->SetTranslatedCaption("First line\\nSecond");
    ASSERT_EQ(label->GetLineCount(), 2u);
    Show(*label);

    const std::vector<uint32_t> pixels = DrawWidgets();
    EXPECT_TRUE(MatchesGolden("button-and-two-line-label", pixels, kWidth, kHeight));
    // Both lines put ink on the background: one band per line of the label.
    const auto inked = [&](int top, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 8; x < 148; ++x)
                count += pixels[size_t(y * kWidth + x)] != pixels[0];
        return count;
    };
    const int line = static_cast<int>(label->GetLineHeight());
    EXPECT_GT(inked(44, 44 + line), 0);
    EXPECT_GT(inked(44 + line, 44 + 2 * line), 0);
}
} // namespace ox::test
