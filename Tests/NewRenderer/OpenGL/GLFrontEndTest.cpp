// Images drawn through the real front end (CGfxRenderer, 2-D images in a scene)
// on the OpenGL back end, read back from a render texture the frame draws.

#include "GLFrontEndFixture.h"

#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/2D/GfxWideImage2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ox::test
{
namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 48;

matrix4 Translation(float x, float y)
{
    matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

class GLFrontEndTest : public GLFrontEndFixture
{
protected:
    // Mid grey (0.5 -> 127) under everything, so that every mode shows.
    void SetUp() override { StartFrontEnd(kWidth, kHeight, color{0.5f, 0.5f, 0.5f, 1.0f}); }

    void TearDown() override
    {
        m_Objects.clear();
        StopFrontEnd();
    }

    std::shared_ptr<IGfxObject2D> AddImage(const char* name, float x, float y, float w, float h,
                                           EGfxAlphaMode::TYPE mode)
    {
        std::shared_ptr<IGfxObject2D> object = m_Renderer->CreateImage2D();
        IGfxImage2D* image = object->AsImage2D();
        EXPECT_TRUE(image && image->SetImageName(name));
        image->SetSize(w, h);
        object->SetAlphaMode(mode);
        object->SetTextureFiltering(EGfxTextureFiltering::POINT);
        object->SetTransform(Translation(x, y));
        object->Load();
        m_Scene->AddObject(object);
        m_Objects.push_back(object);
        return object;
    }

    std::vector<std::shared_ptr<IGfxObject2D>> m_Objects;
};
} // namespace

TEST_F(GLFrontEndTest, AlphaModesBlendOverTheBackground)
{
    // Half-transparent orange: A 128, R 255, G 64, B 0 over grey 127.
    RegisterImage("Orange", 2, 2, std::vector<uint32_t>(4, 0x80FF4000u));
    const struct
    {
        EGfxAlphaMode::TYPE m_Mode;
        uint32_t m_Expected; // RGB; alpha reads 255 in a target without alpha
    } modes[] = {
        {EGfxAlphaMode::TYPE(0), 0xFFFF4000u}, // opaque: the texel
        {EGfxAlphaMode::TYPE(1), 0xFFBF5F3Fu}, // blended: 255a + 127(1 - a), a = 128/255
        {EGfxAlphaMode::TYPE(2), 0xFFFF9F7Fu}, // additive: 127 + a x texel
        {EGfxAlphaMode::TYPE(3), 0xFF005F7Fu}, // subtractive: 127 - a x texel
        {EGfxAlphaMode::TYPE(5), 0xFF7F1F00u}, // multiply: 127 x texel
    };
    float x = 2;
    for (const auto& mode : modes)
    {
        AddImage("Orange", x, 4, 8, 8, mode.m_Mode);
        x += 12;
    }
    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_TRUE(MatchesGolden("frontend-alpha-modes", pixels, kWidth, kHeight));
    x = 2;
    for (const auto& mode : modes)
    {
        const uint32_t pixel = pixels[size_t(8 * kWidth) + size_t(x + 4)];
        EXPECT_TRUE(Near(pixel, mode.m_Expected))
            << "mode " << int(mode.m_Mode) << std::hex << " got " << pixel << " want " << mode.m_Expected;
        x += 12;
    }
    EXPECT_EQ(pixels[0], 0xFF7F7F7Fu);
}

TEST_F(GLFrontEndTest, ClippedAndWideImagesDrawTheirPart)
{
    // A 4x4 picture: left half red with a green top-left quarter, right half
    // blue; the image shows it at 4 x.
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[size_t(i)] = (i % 4) >= 2 ? 0xFF0000FFu : i < 8 ? 0xFF00FF00u : 0xFFFF0000u;
    RegisterImage("Halves", 4, 4, texels);
    std::shared_ptr<IGfxObject2D> clipped = AddImage("Halves", 4, 4, 16, 16, EGfxAlphaMode::TYPE(0));
    // Keep x < 12: only the left 8 pixels of the image remain.
    const vec2 clip[4] = {{0, 0}, {12, 0}, {12, 40}, {0, 40}};
    clipped->EnableClipping(true);
    clipped->SetClipPolygon(clip, 4);

    std::shared_ptr<IGfxObject2D> wide = m_Renderer->CreateWideImage2D();
    IGfxWideImage2D* wideImage = wide->AsWideImage2D();
    ASSERT_NE(wideImage, nullptr);
    wideImage->SetImageName("Halves"); // answers false whatever happens
    wideImage->SetSize(32, 8);
    wide->SetAlphaMode(EGfxAlphaMode::TYPE(0));
    wide->SetTransform(Translation(24, 30));
    wide->Load();
    m_Scene->AddObject(wide);
    m_Objects.push_back(wide);

    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_TRUE(MatchesGolden("frontend-clipped-and-wide", pixels, kWidth, kHeight));
    auto at = [&](int px, int py) { return pixels[size_t(py * kWidth + px)]; };
    EXPECT_EQ(at(5, 5), 0xFF00FF00u);   // clipped image, upright: green at the top
    EXPECT_EQ(at(5, 17), 0xFFFF0000u);  // and red at the bottom
    EXPECT_EQ(at(13, 10), 0xFF7F7F7Fu); // cut away by the clip
    EXPECT_EQ(at(26, 31), 0xFF00FF00u); // wide image, top left
    EXPECT_EQ(at(26, 36), 0xFFFF0000u); // bottom left
    EXPECT_EQ(at(53, 33), 0xFF0000FFu); // wide image, right part
    EXPECT_EQ(at(26, 40), 0xFF7F7F7Fu); // below it
}
} // namespace ox::test
