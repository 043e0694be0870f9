// One label measured with a real face: DejaVu Sans through FreeType and the
// renderer's font resources.

#ifndef OX_TEST_FONT_PATH
#define OX_TEST_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

#include "FontTestSupport.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "LowLevel/Null/NullRenderer.h"
#include "NullGfxRendererFixture.h"
#include "RttiTestSupport.h"
#include "Widgets/Label.h"
#include "Widgets/WidgetServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace ox::test
{
namespace
{
class LabelFontTest : public NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override
    {
        if (!std::ifstream(TestFontPath()))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        EnsureRegistered();
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        m_Disk = std::make_unique<ScopedDiskFonts>();
        DescribeDiskFace("dejavu", "DejaVuSans.ttf", 24.0f);
        HierarchyServices() = SHierarchyServices{}; // a core shut down earlier in this process says so
        HierarchyServices().m_Renderer = m_Renderer;
        WidgetServices().m_GetFont = [this](const std::string& name) { return m_Renderer->GetFont(name); };
        m_Scene = CHierarchy::Create("scene");
    }
    void TearDown() override
    {
        m_Scene.reset();
        WidgetServices() = SWidgetServices{};
        HierarchyServices().m_Renderer = nullptr;
        m_Disk.reset();
        StopRenderer();
    }

    std::unique_ptr<ScopedDiskFonts> m_Disk;
    std::shared_ptr<CHierarchy> m_Scene;
};

TEST_F(LabelFontTest, FittingMeasuresWithTheFace)
{
    const std::shared_ptr<IGfxFont> font = m_Renderer->GetFont("dejavu");
    ASSERT_TRUE(font);
    auto label =
        std::static_pointer_cast<CLabel>(m_Scene->CreateObject("l", CLabel::GetStaticTypeInfoRaw(), nullptr));
    label->SetFont("dejavu");
    label->SetWidth(1000.0f);
    label->SetTranslatedCaption("Wide text\\nii");
    EXPECT_EQ(label->GetLineHeight(), static_cast<float>(font->GetLineHeight()));
    EXPECT_GT(label->GetLineHeight(), 20.0f);

    label->AdjustWidthToText();
    const float wide = font->MeasureText("Wide text", nullptr, nullptr);
    EXPECT_GT(wide, font->MeasureText("ii", nullptr, nullptr));
    EXPECT_EQ(label->GetWidth(), std::ceil(wide));

    label->AdjustHeightToText();
    EXPECT_EQ(label->GetLineCount(), 2u);
    EXPECT_EQ(label->GetHeight(), 2.0f * label->GetLineHeight());
}
} // namespace
} // namespace ox::test
