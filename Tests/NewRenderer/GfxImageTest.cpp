#include "AtlasImageCore.h"
#include "LogCapture.h"
#include "NullGfxRendererFixture.h"

#include "IO/MemoryStream.h"
#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/IGfxCore.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Texture.h"
#include "ResourceManagers/ImageManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;
using Bytes = std::vector<uint8_t>;

// A grey PNG, optionally with a density chunk (pixels per metre both ways).
Bytes MakePng(uint32_t width, uint32_t height, uint32_t density)
{
    return ox::test::MakeGreyPng(width, height, 0x80, density);
}

void PutU16LE(Bytes& out, size_t at, uint16_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32LE(Bytes& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A bottom-up or top-down BMP header of the given bit count, with its pixel data at 62.
Bytes MakeBmp(int32_t width, int32_t height, uint16_t bits)
{
    const uint32_t rowBytes = ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
    const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
    Bytes bmp(62 + rowBytes * rows, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutU32LE(bmp, 2, static_cast<uint32_t>(bmp.size()));
    PutU32LE(bmp, 10, 62);
    PutU32LE(bmp, 14, 40);
    PutU32LE(bmp, 18, static_cast<uint32_t>(width));
    PutU32LE(bmp, 22, static_cast<uint32_t>(height));
    PutU16LE(bmp, 26, 1);
    PutU16LE(bmp, 28, bits);
    PutU32LE(bmp, 38, 2835);
    PutU32LE(bmp, 42, 2835);
    PutU32LE(bmp, 46, 2);
    PutU32LE(bmp, 58, 0x00FFFFFF); // palette: black, white
    return bmp;
}

std::shared_ptr<IStream> StreamOf(const Bytes& bytes)
{
    return Util::CreateMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true, "test");
}

TEST(GfxImageHeaderTest, AlphaCompanionNames)
{
    EXPECT_EQ(CGfxImage::MakeAlphaName("a/b.c.png"), "a/b.c_alpha.png");
    EXPECT_EQ(CGfxImage::MakeAlphaName("menu/back"), "menu/back_alpha");
}

TEST(GfxImageHeaderTest, ReadersGiveLogicalAndPixelSizes)
{
    struct Case
    {
        const char* what;
        Bytes file;
        bool known;
        uint32_t width, height, pixelWidth, pixelHeight;
    };
    Bytes shortBmp = MakeBmp(16, 8, 1);
    shortBmp.resize(24); // the header stops inside the information block
    const Case cases[] = {
        {"1-bit BMP, data at 62, top-down", MakeBmp(16, -8, 1), true, 16, 8, 16, 8},
        {"8-bit BMP through the kernel's reader", MakeBmp(16, 8, 8), true, 16, 8, 16, 8},
        {"1-bit BMP cut short", shortBmp, false, 0, 0, 0, 0},
        {"PNG at 100 dpi keeps its size", MakePng(10, 4, 3937), true, 10, 4, 10, 4},
        {"PNG at 200 dpi halves", MakePng(200, 40, 7874), true, 100, 20, 200, 40},
        {"PNG without density", MakePng(7, 3, 0), true, 7, 3, 7, 3},
        {"garbage", Bytes(100, 0x42), false, 0, 0, 0, 0},
        {"empty", Bytes(), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::shared_ptr<IStream> stream = StreamOf(c.file);
        stream->Seek(3, 0);
        SImageDescriptor found;
        EXPECT_EQ(CGfxImage::ProbeHeader(stream, found), c.known) << c.what;
        EXPECT_EQ(found.m_Width, c.width) << c.what;
        EXPECT_EQ(found.m_Height, c.height) << c.what;
        EXPECT_EQ(found.m_PixelWidth, c.pixelWidth) << c.what;
        EXPECT_EQ(found.m_PixelHeight, c.pixelHeight) << c.what;
        EXPECT_FALSE(found.m_MayHaveAlphaCompanion) << c.what;
        if (!c.file.empty())
        {
            EXPECT_EQ(stream->Tell(), 3u) << c.what; // the probe leaves the stream where it was
        }
    }
}

TEST(GfxImageHeaderTest, JpegLooksForAnAlphaCompanion)
{
    std::ifstream file(OX_RENDERER_IMAGE_FIXTURE, std::ios::binary);
    const Bytes jpeg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(jpeg.empty());
    SImageDescriptor found;
    ASSERT_TRUE(CGfxImage::ProbeHeader(StreamOf(jpeg), found));
    EXPECT_GT(found.m_PixelWidth, 0u);
    EXPECT_TRUE(found.m_MayHaveAlphaCompanion);
}

// Files, atlas entries and counts of what the image code asked.
class CImageCore final : public IGfxCore
{
public:
    std::shared_ptr<IStream> ReadStream(const std::string& path) override
    {
        ++m_reads;
        const auto found = m_files.find(path);
        return found == m_files.end() ? nullptr : StreamOf(found->second);
    }
    bool FileExists(const std::string& path) override
    {
        ++m_exists;
        return m_files.count(path) != 0;
    }
    bool GetAtlasTextureInfo(const std::string& name, std::string& atlas, float (&rect)[4], bool& rotated,
                             uint32_t& width, uint32_t& height, uint32_t& fullWidth,
                             uint32_t& fullHeight) override
    {
        if (name != "icons/star.png")
            return false;
        atlas = "atlas/page0.png";
        const float entry[4] = {0.5f, 0.25f, 0.75f, 0.5f};
        std::memcpy(rect, entry, sizeof(entry));
        rotated = true;
        width = 16;
        height = 32;
        fullWidth = 40;
        fullHeight = 20;
        return true;
    }

    std::map<std::string, Bytes> m_files;
    int m_reads = 0;
    int m_exists = 0;
};

class GfxImageTest : public ox::test::NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override
    {
        m_core.m_files["menu/back.png"] = MakePng(24, 10, 0);
        m_core.m_files["atlas/page0.png"] = MakePng(64, 128, 0);
        m_core.m_files["atlas/page0_alpha.png"] = MakePng(64, 128, 0);
        m_core.m_files["broken.png"] = Bytes(64, 0x42);
        ASSERT_NO_FATAL_FAILURE(StartRenderer(&m_core));
        m_images = m_Renderer->GetImageManager();
    }
    void TearDown() override { StopRenderer(); }

    CImageCore m_core;
    CGfxImageManager* m_images = nullptr;
};

TEST_F(GfxImageTest, InitReportsMissingAndUnreadableFiles)
{
    ScopedLogCapture log;
    EXPECT_EQ(CGfxImage::Create(""), nullptr);
    EXPECT_EQ(CGfxImage::Create("nowhere.png"), nullptr);
    EXPECT_EQ(CGfxImage::Create("broken.png"), nullptr);
    EXPECT_EQ(log.Count("File 'nowhere.png' does not exists!"), 1u);
    EXPECT_EQ(log.Count("Error loading image descriptor for broken.png"), 1u);
}

TEST_F(GfxImageTest, ALooseImageLoadsItsTextureOnlyWhileCaptured)
{
    const auto image = CGfxImage::Create("menu/back.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 24u);
    EXPECT_EQ(image->GetPixelHeight(), 10u);
    EXPECT_FALSE(image->IsInAtlas());
    EXPECT_FALSE(image->HasAlpha()); // PNGs never look for a companion
    EXPECT_FALSE(image->HasTexture());
    EXPECT_EQ(image->GetTexture(), m_Renderer->GetPlaceholderTexture());

    auto handle = image->Capture();
    ASSERT_TRUE(image->HasTexture());
    const float uMax = 24.0f / static_cast<float>(image->GetTexture()->GetWidth());
    vec2 corner;
    image->TransformTexCoord(corner, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(corner.x, uMax);
    handle.reset();
    EXPECT_FALSE(image->HasTexture());
}

TEST_F(GfxImageTest, AtlasImagesMapIntoTheirTurnedRectangle)
{
    const auto image = CGfxImage::Create("icons/star.png");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsInAtlas());
    EXPECT_EQ(image->GetName(), "atlas/page0.png");
    EXPECT_TRUE(image->HasAlpha());
    EXPECT_EQ(image->GetWidth(), 40u);
    EXPECT_EQ(image->GetHeight(), 20u);
    EXPECT_EQ(image->GetPixelWidth(), 16u);
    EXPECT_EQ(image->GetPixelHeight(), 32u);
    EXPECT_TRUE(image->IsRotated());

    // (0, 0) goes to (uMax, vMin), (1, 1) to (uMin, vMax); the matrix agrees.
    const matrix3 m = image->GetTexCoordMatrix();
    const vec2 points[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.25f, 0.75f}};
    const vec2 expected[] = {{0.75f, 0.25f}, {0.5f, 0.5f}, {0.5f + 0.25f * 0.25f, 0.25f + 0.25f * 0.25f}};
    for (int i = 0; i < 3; ++i)
    {
        vec2 out;
        image->TransformTexCoord(out, points[i]);
        EXPECT_FLOAT_EQ(out.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(out.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(points[i].x * m.m[0] + points[i].y * m.m[3] + m.m[6], out.x) << i;
        EXPECT_FLOAT_EQ(points[i].x * m.m[1] + points[i].y * m.m[4] + m.m[7], out.y) << i;
    }

    // Capturing loads the atlas page and its alpha page; the rectangle stays.
    auto handle = image->Capture();
    EXPECT_TRUE(image->HasTexture());
    EXPECT_NE(image->GetAlphaTexture(), nullptr);
    vec2 origin;
    image->TransformTexCoord(origin, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(origin.x, 0.75f);
}

TEST_F(GfxImageTest, BoundTexturesOutliveReleasesButNotFreeOrUnbind)
{
    const std::shared_ptr<cTexture> texture = m_Renderer->GetPlaceholderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(CGfxImage::CreateFromTexture(nullptr, 8, 8), nullptr);

    const auto image = CGfxImage::CreatePlaceholder();
    EXPECT_TRUE(image->IsPlaceholder());
    EXPECT_FALSE(image->HasContent());
    ASSERT_TRUE(image->BindTexture(texture, 16, 8)); // a 32 x 32 texture
    EXPECT_TRUE(image->HasContent());
    vec2 corner;
    image->TransformTexCoord(corner, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(corner.x, 0.5f);
    EXPECT_FLOAT_EQ(corner.y, 0.25f);

    image->Capture().reset(); // OnRelease keeps a bound texture
    EXPECT_TRUE(image->HasTexture());

    EXPECT_TRUE(image->Unbind());
    EXPECT_FALSE(image->HasTexture());
    EXPECT_FALSE(image->HasContent());
    image->TransformTexCoord(corner, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);

    ASSERT_TRUE(image->BindTexture(texture, 32, 32));
    image->Free();
    EXPECT_FALSE(image->HasTexture());
}

TEST_F(GfxImageTest, ManagerKeepsAMissingNamesPlaceholderWithoutAskingAgain)
{
    const auto first = m_images->GetLocked("Missing/Thing.png");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaceholder());
    const int asked = m_core.m_exists + m_core.m_reads;
    EXPECT_EQ(m_images->GetLocked("missing/thing.PNG"), first);
    EXPECT_EQ(m_core.m_exists + m_core.m_reads, asked);

    EXPECT_EQ(m_images->GetLocked("Menu/Back.PNG"), m_images->GetLocked("menu/back.png"));
}

TEST_F(GfxImageTest, ManagerPurgesWhatNobodyCaptures)
{
    auto handle = m_images->CaptureByName("menu/back.png");
    ASSERT_NE(handle, nullptr);
    std::weak_ptr<CGfxImage> released = m_images->GetLocked("atlas/page0.png");
    m_images->CaptureByName("atlas/page0.png").reset();
    // The renderer's purge is the manager's.
    EXPECT_TRUE(m_Renderer->PurgeImages());
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(m_images->Find("menu/back.png").get(), handle.get());
    // __NO_TEX__ is published uncaptured, so the purge took it as well.
    EXPECT_EQ(m_images->GetCount(), 1u);
}

TEST_F(GfxImageTest, RegisteringAndBindingNeedAnEmptyPlaceholder)
{
    const std::shared_ptr<cTexture> texture = m_Renderer->GetPlaceholderTexture();
    const auto picture = CGfxImage::CreateFromTexture(texture, 32, 32);

    // A loaded file keeps its image.
    const auto file = m_images->GetLocked("menu/back.png");
    EXPECT_EQ(m_images->RegisterImage("menu/back.png", picture), nullptr);
    EXPECT_FALSE(file->HasTexture());
    EXPECT_EQ(file->GetWidth(), 24u);

    // A new name takes it once.
    const auto published = m_images->RegisterImage("Run/Time", picture);
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->GetTexture(), texture);
    EXPECT_EQ(m_images->GetLocked("run/time"), published);
    EXPECT_EQ(m_images->RegisterImage("run/time", picture), nullptr);
    EXPECT_EQ(m_Renderer->GetImage("__NO_TEX__")->GetWidth(), 32u);

    EXPECT_FALSE(m_images->UnbindByName("never/bound"));
    EXPECT_FALSE(m_images->UnbindByName("menu/back.png"));
    EXPECT_TRUE(m_images->UnbindByName("run/time"));
    EXPECT_FALSE(published->HasTexture());
    EXPECT_FALSE(m_images->UnbindByName("run/time"));
}

TEST_F(GfxImageTest, RenderTexturesBindIntoTheirNamesPlaceholderWhileLoaded)
{
    const std::shared_ptr<IGfxRenderTexture> target = m_Renderer->CreateRenderTexture("Scene_RT", 64, 32, 0);
    ASSERT_NE(target, nullptr);
    CGfxRenderTexture* renderTexture = target->AsRenderTexture();
    ASSERT_NE(renderTexture, nullptr);
    {
        // The name is no file: nothing looks for one.
        ScopedLogCapture log;
        ASSERT_TRUE(renderTexture->LoadResources());
        EXPECT_EQ(log.Count("File 'scene_rt' does not exists!"), 0u);
    }
    const auto image = m_images->GetLocked("scene_rt");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsPlaceholder());
    EXPECT_TRUE(image->HasTexture());
    EXPECT_EQ(image->GetWidth(), 64u);
    EXPECT_EQ(image->GetPixelHeight(), 32u);
    EXPECT_FALSE(m_images->BindRenderTextureByName(*renderTexture)); // bound already

    ASSERT_TRUE(renderTexture->ReleaseResources());
    EXPECT_FALSE(image->HasTexture());
    EXPECT_FALSE(image->HasContent());
    EXPECT_FALSE(m_images->BindRenderTextureByName(*renderTexture)); // no low-level texture now
}
TEST_F(GfxImageTest, DrawablesHoldACaptureWhileLoaded)
{
    const auto image = m_images->GetLocked("menu/back.png");
    auto drawable = std::make_shared<CGfxImage2D>();
    drawable->SetImageName("Menu/Back.png");
    EXPECT_FALSE(image->IsCaptured());
    ASSERT_TRUE(drawable->Load());
    EXPECT_TRUE(image->IsCaptured());
    EXPECT_TRUE(image->HasTexture());
    drawable->Unload();
    EXPECT_FALSE(image->IsCaptured());
    EXPECT_FALSE(image->HasTexture());
}

TEST_F(GfxImageTest, ARendererSwitchReloadsEveryImage)
{
    auto captured = m_images->CaptureByName("menu/back.png");
    const auto described = m_images->GetLocked("atlas/page0.png");
    const std::shared_ptr<cTexture> before = captured->AsImage()->GetTexture();
    ASSERT_TRUE(m_Renderer->SwitchRenderer(ERendererKind::OpenGL));
    const CGfxImage* image = captured->AsImage();
    EXPECT_TRUE(image->HasTexture());
    EXPECT_NE(image->GetTexture(), before);
    // Restored whether captured or not.
    EXPECT_TRUE(described->HasTexture());
    // The placeholder image shows the new renderer's placeholder texture.
    const auto noTexture = m_images->GetLocked("__NO_TEX__");
    EXPECT_EQ(noTexture->GetTexture(), m_Renderer->GetPlaceholderTexture());
}
} // namespace
