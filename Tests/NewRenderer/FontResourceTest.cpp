#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "Helpers/TTFFontInterface.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxFont.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/Texture.h"
#include "ResourceManagers/FontInstance.h"
#include "ResourceManagers/FontManager.h"

#include "BakedTestFont.h"
#include "FontTestSupport.h"
#include "LogCapture.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace font_resource_test
{
using namespace ox;

class FontResourceTest : public ox::test::NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartRenderer()); }
    void TearDown() override { StopRenderer(); }

    CGfxFontManager& Manager() { return *m_Renderer->GetFontManager(); }
};

// Fonts described over DejaVu Sans; ".desc" files live in memory.
class TrueTypeFontResourceTest : public FontResourceTest
{
protected:
    void SetUp() override
    {
        FontResourceTest::SetUp();
        SGfxFontServices& services = GfxFontServices();
        const auto disk = services.m_OpenFile;
        services.m_OpenFile = [this, disk](const std::string& path) -> std::shared_ptr<IStream>
        {
            const auto found = m_Files.find(path);
            if (found != m_Files.end())
                return Util::CreateMemoryStream(found->second.data(),
                                                static_cast<uint32_t>(found->second.size()), false, true,
                                                path.c_str());
            return disk(path);
        };
        services.m_LookupFontDefinition = [this](const std::string& name, SGfxFontDescription& out)
        {
            ++m_Lookups[name];
            if (name != "small" && name != "large" && name != "broken")
                return false;
            out.m_Source = name == "broken" ? "Missing.ttf" : "DejaVuSans.ttf";
            out.m_Size = name == "large" ? 48.0f : 24.0f;
            out.m_GenSize = 24.0f;
            return true;
        };
        services.m_GetFaceCharacters = [](const std::string&, float, float, CharacterSet& set)
        {
            set = {'A', 'b', ' '};
            return true;
        };
    }

    ox::test::ScopedDiskFonts m_Disk;
    std::map<std::string, std::vector<uint8_t>> m_Files;
    std::map<std::string, int> m_Lookups;
};

TEST_F(TrueTypeFontResourceTest, TwoNamesOfOneIdShareOneInstanceLoadedOnce)
{
    const std::shared_ptr<CGfxFont> small = m_Renderer->GetFontResource("Small");
    const int opened = m_Disk.m_Opened;
    const std::shared_ptr<CGfxFont> large = m_Renderer->GetFontResource("LARGE");
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->GetInstance(), large->GetInstance());
    EXPECT_EQ(m_Disk.m_Opened, opened);
    EXPECT_EQ(small->GetInstance()->GetFontName(), "DEJAVUSANS_TTF_1536");
    EXPECT_EQ(small->GetInstance()->m_useCount, 2);
    // Ascender and descender are rounded one by one.
    EXPECT_NEAR(large->GetTextHeight(), 2 * small->GetTextHeight(), 1);
    EXPECT_TRUE(small->HasCharacters("Ab b"));
    EXPECT_FALSE(small->HasCharacters("Abc"));
    EXPECT_TRUE(small->CanRenderCharacter('c'));
    EXPECT_FALSE(small->CanRenderCharacter(0xE000));
}

TEST_F(TrueTypeFontResourceTest, AFailedLoadIsNotRetriedAndANameWithoutDescriptionMakesNothing)
{
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(m_Renderer->GetFontResource("broken"));
    EXPECT_TRUE(Manager().FindInstance("MISSING_TTF_1536"));
    const int opened = m_Disk.m_Opened;
    Manager().PurgeUnused();
    EXPECT_FALSE(Manager().Create("broken"));
    EXPECT_EQ(m_Disk.m_Opened, opened);
    const std::vector<std::string> messages = log.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Failed to load data for font broken (MISSING_TTF_1536)."),
              messages.end());

    EXPECT_FALSE(m_Renderer->GetFontResource("unknown"));
    EXPECT_FALSE(Manager().FindInstance("UNKNOWN"));
}

TEST_F(TrueTypeFontResourceTest, CapturingMakesPageTexturesAndTheSharedBox)
{
    const std::shared_ptr<CGfxFont> font = m_Renderer->GetFontResource("small");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->GetTexture(0));
    {
        const std::shared_ptr<CGfxResource> capture = font->Capture();
        const int32_t pages = font->GetTexturePageCount();
        ASSERT_EQ(pages, 1);
        EXPECT_TRUE(font->GetTexture(0));
        const std::shared_ptr<cTexture> box = font->GetTexture(pages);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetWidth(), 16u);
        EXPECT_EQ(box->GetHeight(), 24u);
        EXPECT_FALSE(font->GetTexture(-1));
        EXPECT_FALSE(font->GetTexture(pages + 1));
        // A missing character draws as the box.
        const CharacterMetric& missing = font->GetCharacter(0xE000);
        EXPECT_EQ(missing.layout, pages);
        EXPECT_EQ(missing.advance, missing.width + 1);
        const std::shared_ptr<CGfxFont> other = m_Renderer->GetFontResource("large");
        const std::shared_ptr<CGfxResource> otherCapture = other->Capture();
        EXPECT_EQ(other->GetTexture(pages), box);
    }
    EXPECT_FALSE(font->GetTexture(0));
}

TEST_F(TrueTypeFontResourceTest, AddingCharactersRebuildsTheLayoutsAndTexturesOnlyWhenCaptured)
{
    const std::shared_ptr<CGfxFont> font = m_Renderer->GetFontResource("small");
    ASSERT_TRUE(font);
    CharacterSet missing;
    font->CollectMissingCharacters("Abcd", missing);
    EXPECT_EQ(missing, (CharacterSet{'c', 'd'}));
    EXPECT_TRUE(font->CreateMissingCharacters(missing));
    EXPECT_TRUE(font->HasCharacters("Abcd"));
    EXPECT_FALSE(font->GetTexture(0));
    EXPECT_EQ(font->GetTextureGeneration(), 0);

    const std::shared_ptr<CGfxResource> capture = font->Capture();
    EXPECT_TRUE(font->CreateMissingCharacters({'e'}));
    EXPECT_TRUE(font->GetTexture(0));
    EXPECT_EQ(font->GetTextureGeneration(), 1);
}

TEST_F(TrueTypeFontResourceTest, ARenderedFontSavedWithItsPagesLoadsBackBaked)
{
    // Render DejaVu and keep its page as a texture file the renderer loads.
    TTFFontDescription description;
    description.path = ox::test::TestFontPath();
    description.size = 24.0f;
    const CharacterSet set{'A', 'b'};
    description.charset = &set;
    const std::shared_ptr<IFontInfo> rendered = CTTFFontInterface::Instance().Load(description);
    ASSERT_TRUE(rendered);
    ASSERT_TRUE(CTTFFontInterface::Instance().BuildLayouts(rendered.get(), AtlasSettings{}));
    ASSERT_TRUE(rendered->RenderCharacters(false));
    rendered->GetTextureLayouts()[0]->SetName("dejavu_page0.png");
    auto stream = Util::CreateMemoryStream("saved.desc");
    ASSERT_TRUE(rendered->Save(Util::CreateStreamWriter(stream, false)));
    m_Files["DEJAVUSANS_TTF_1536.desc"].assign(stream->GetData(), stream->GetData() + stream->GetSize());

    const int opened = m_Disk.m_Opened;
    const std::shared_ptr<CGfxFont> font = m_Renderer->GetFontResource("small");
    ASSERT_TRUE(font);
    EXPECT_EQ(m_Disk.m_Opened, opened); // no TrueType file: the ".desc" is in memory
    const std::shared_ptr<IFontInfo>& info = font->GetInstance()->GetFontInfo();
    ASSERT_EQ(info->GetTextureLayouts().size(), 1u);
    EXPECT_TRUE(info->GetTextureLayouts()[0]->IsBaked());
    EXPECT_EQ(info->GetTextureLayouts()[0]->GetName(), "dejavu_page0.png");
    EXPECT_EQ(font->GetCharacter('A').width, rendered->GetCharacter('A')->width);
    EXPECT_EQ(font->GetCharacterFlags(font->GetCharacter('A')), CHARACTER_FIXED);
}

// A game without baked fonts renders its faces from the font files: no
// error. Baked data that is there but damaged is reported, and the face is
// rendered all the same.
TEST_F(TrueTypeFontResourceTest, BakedDataIsReportedOnlyWhenItIsThereButDamaged)
{
    for (const bool damaged : {false, true})
    {
        if (damaged)
        {
            // A fresh renderer: the face is not cached from the first round.
            TearDown();
            SetUp();
            m_Files["DEJAVUSANS_TTF_1536.desc"] = {1, 2, 3};
        }
        ox::test::ScopedLogCapture log;
        const std::shared_ptr<CGfxFont> font = m_Renderer->GetFontResource("small");
        ASSERT_TRUE(font) << damaged;
        EXPECT_FALSE(font->GetInstance()->GetFontInfo()->GetTextureLayouts()[0]->IsBaked());
        EXPECT_EQ(log.Count("Failed to load data for baked font DEJAVUSANS_TTF_1536."), damaged ? 1u : 0u);
    }
}

TEST_F(TrueTypeFontResourceTest, DebugFlag8000SkipsBakedData)
{
    m_Files["DEJAVUSANS_TTF_1536.desc"] = {1, 2, 3};
    m_Renderer->SetDebugFlags(0x8000);
    ox::test::ScopedLogCapture log;
    const std::shared_ptr<CGfxFont> font = m_Renderer->GetFontResource("small");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->GetInstance()->GetFontInfo()->GetTextureLayouts()[0]->IsBaked());
    for (const std::string& message : log.Messages())
        EXPECT_EQ(message.find("baked font"), std::string::npos) << message;
}

TEST_F(TrueTypeFontResourceTest, AReloadOfOneFontKeepsTheInstanceTheOtherUses)
{
    const std::shared_ptr<CGfxFont> small = m_Renderer->GetFontResource("small");
    const std::shared_ptr<CGfxFont> large = m_Renderer->GetFontResource("large");
    ASSERT_TRUE(small && large);
    const auto instance = small->GetInstance();
    small->Reload();
    EXPECT_EQ(Manager().FindInstance("DEJAVUSANS_TTF_1536"), instance);
    EXPECT_EQ(small->GetInstance(), instance);
    EXPECT_FALSE(small->DescriptionChanged());
}

TEST_F(TrueTypeFontResourceTest, ARestoreBringsBackThePagesOfCapturedFontsOnly)
{
    const std::shared_ptr<CGfxFont> font = m_Renderer->GetFontResource("small");
    ASSERT_TRUE(font);
    Manager().FreeAll();
    Manager().RestoreAll();
    EXPECT_FALSE(font->GetTexture(0));

    const std::shared_ptr<CGfxResource> capture = font->Capture();
    ASSERT_TRUE(font->GetTexture(0));
    Manager().FreeAll();
    EXPECT_FALSE(font->GetTexture(0));
    Manager().RestoreAll();
    EXPECT_TRUE(font->GetTexture(0));
}

class MeasuringTest : public FontResourceTest
{
protected:
    void SetUp() override
    {
        FontResourceTest::SetUp();
        m_Baked.m_Description.m_Size = 24.0f;
        m_Baked.m_Description.m_GenSize = 48.0f;
        m_Baked.m_Description.m_CharacterWidthOffset = 1;
        m_Font = m_Renderer->GetFontResource("default");
        ASSERT_TRUE(m_Font);
    }
    void TearDown() override
    {
        m_Font.reset();
        FontResourceTest::TearDown();
    }

    // 20-pixel advance, 12 x 40 glyphs.
    ox::test::CBakedTestFont m_Baked{20, 12, 40};
    std::shared_ptr<CGfxFont> m_Font;
};

TEST_F(MeasuringTest, AdvancesScaleToTheDisplaySize)
{
    EXPECT_EQ(m_Font->GetCharacterWidthOffset(), 2);
    float positions[3] = {};
    float widths[3] = {};
    m_Font->MeasureGlyphs("abc", 3, positions, widths);
    EXPECT_FLOAT_EQ(positions[1], 11.0f);
    EXPECT_FLOAT_EQ(positions[2], 22.0f);
    EXPECT_FLOAT_EQ(widths[0], 6.0f);

    float top = -1.0f;
    float bottom = -1.0f;
    EXPECT_FLOAT_EQ(m_Font->MeasureText("ab", &top, &bottom), 11.0f + 6.0f);
    EXPECT_FLOAT_EQ(top, 20.0f);
    EXPECT_FLOAT_EQ(bottom, 0.0f);
    EXPECT_FLOAT_EQ(m_Font->MeasureText("a ", nullptr, nullptr), 22.0f);
    EXPECT_FLOAT_EQ(m_Font->MeasureText("", &top, &bottom), 0.0f);
    EXPECT_FLOAT_EQ(top, 0.0f);
}

TEST_F(MeasuringTest, CountsBeyondTheTextAreClampedAndRawMeasuresFillEveryByte)
{
    ox::test::ScopedLogCapture log;
    EXPECT_FLOAT_EQ(m_Font->MeasureText(5, "ab", nullptr, nullptr), 17.0f);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0],
              "ASSERTION FAILED: utf::distance(text.begin(), text.end()) >= (int)utf8Count");

    // U+00E9 takes two bytes; the box stands for it.
    const std::string text = "a\xC3\xA9";
    float positions[3] = {};
    float widths[3] = {};
    m_Font->MeasureGlyphsRaw(text, 3, positions, widths);
    EXPECT_FLOAT_EQ(positions[1], 11.0f);
    EXPECT_FLOAT_EQ(positions[2], positions[1]);
    EXPECT_FLOAT_EQ(widths[2], widths[1]);
}

TEST_F(MeasuringTest, DescriptionsOverrideMetricsAndChangesAreNoticed)
{
    EXPECT_FALSE(m_Font->DescriptionChanged());
    EXPECT_EQ(m_Font->GetLineHeight(), 20);
    m_Baked.m_Description.m_HasLineHeight = true;
    m_Baked.m_Description.m_LineHeight = 0; // ignored
    EXPECT_FALSE(m_Font->DescriptionChanged());
    m_Baked.m_Description.m_LineHeight = 33;
    EXPECT_TRUE(m_Font->DescriptionChanged());
    m_Font->UpdateMetrics();
    EXPECT_EQ(m_Font->GetLineHeight(), 33);
    m_Baked.m_Description.m_Source = "Other.ttf";
    EXPECT_TRUE(m_Font->DescriptionChanged());
}

TEST_F(MeasuringTest, ADeviceResetRefreshesCapturedFonts)
{
    const std::shared_ptr<CGfxResource> capture = m_Font->Capture();
    m_Baked.m_Description.m_HasLineHeight = true;
    m_Baked.m_Description.m_LineHeight = 33;
    m_Renderer->OnRendererEvent(1);
    EXPECT_EQ(m_Font->GetLineHeight(), 33);
}

TEST_F(MeasuringTest, TheShadowColourIsPackedClamped)
{
    m_Baked.m_Description.m_ShadowColor = {1.5f, 0.5f, -1.0f, 1.0f};
    m_Font->UpdateMetrics();
    EXPECT_EQ(m_Font->GetShadowColorArgb({1.0f, 1.0f, 1.0f, 0.5f}), 0x7FFF7F00u);
}
} // namespace font_resource_test
