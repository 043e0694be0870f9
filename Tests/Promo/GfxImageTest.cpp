#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "PromoTestSupport.h"

#include "Dashboard/GfxContext.h"
#include "Dashboard/GfxFileSource.h"
#include "Dashboard/GfxImage.h"
#include "Dashboard/IDisplay.h"
#include "IO/BaseStreamWrapper.h"
#include "IO/MemoryStream.h"
#include "Package/FileResource.h"
#include "Tasks/CancellationToken.h"
#include "Tasks/Task.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{
using ox::test::Bytes;
using ox::test::EncodeJpeg;
using ox::test::EncodePng;
using oxx::GfxImage;

// Reads forward only, like a stream that unpacks as it goes.
class ForwardOnlyStream final : public oxprv::BaseStreamWrapper
{
public:
    static std::shared_ptr<oxprv::IStream> Over(const std::shared_ptr<oxprv::IStream>& wrapped)
    {
        auto stream = std::make_shared<ForwardOnlyStream>();
        stream->Initialize(stream, wrapped, true, false, false);
        return stream;
    }
};

// The files of a package, in memory.
class MemoryFileSource final : public oxx::GfxFileSource
{
public:
    std::shared_ptr<oxprv::IStream> Open(const std::string& path) override
    {
        std::lock_guard lock(m_mutex);
        ++opens;
        const auto found = files.find(path);
        if (found == files.end())
            return nullptr;
        std::shared_ptr<oxprv::IStream> stream = oxprv::Util::CreateMemoryStream(
            found->second.data(), static_cast<uint32_t>(found->second.size()), false, true, path.c_str());
        return forwardOnly ? ForwardOnlyStream::Over(stream) : stream;
    }

    std::map<std::string, Bytes> files;
    bool forwardOnly = false;
    int opens = 0;

private:
    std::mutex m_mutex;
};

// A display with the application's contract: format 0 only, safe to call from
// loading tasks, handles counted from 2 (never 0), empty images refused.
class RecordingDisplay final : public oxx::IDisplay
{
public:
    struct Image
    {
        int32_t width;
        int32_t height;
        Bytes pixels;
    };

    std::vector<uint8_t> GetFormatCapabilities() override { return capabilities; }

    uint32_t CreateImage(int32_t width, int32_t height, int32_t format, const void* pixels,
                         uint32_t byteCount) override
    {
        std::lock_guard lock(m_mutex);
        if (refuse || width <= 0 || height <= 0 || !pixels || format != 0 ||
            byteCount != uint32_t(width) * uint32_t(height) * 4)
            return 0;
        const auto* bytes = static_cast<const uint8_t*>(pixels);
        created[m_next] = {width, height, Bytes(bytes, bytes + byteCount)};
        return m_next++;
    }

    void DestroyImage(uint32_t handle) override
    {
        std::lock_guard lock(m_mutex);
        destroyed.push_back(handle);
    }

    std::vector<uint8_t> capabilities = {0x01, 0x00};
    bool refuse = false;
    std::map<uint32_t, Image> created;
    std::vector<uint32_t> destroyed;

private:
    std::mutex m_mutex;
    uint32_t m_next = 2;
};

class GfxImageTest : public ::testing::Test
{
protected:
    std::shared_ptr<GfxImage> Create(const std::string& path)
    {
        oxx::FileResource resource(path);
        return GfxImage::Create(m_context, {path, &resource, m_source}, m_token,
                                [this](oxx::GfxObject* object)
                                {
                                    ++m_deleted;
                                    delete object;
                                });
    }

    // Pixel (x, y) of the only display image made.
    const RecordingDisplay::Image& OnlyDisplayImage()
    {
        EXPECT_EQ(m_display->created.size(), 1u);
        return m_display->created.begin()->second;
    }

    std::shared_ptr<RecordingDisplay> m_display = std::make_shared<RecordingDisplay>();
    std::shared_ptr<MemoryFileSource> m_source = std::make_shared<MemoryFileSource>();
    oxx::GfxContext m_context{m_display};
    oxx::CancellationToken m_token;
    int m_deleted = 0;
};

Bytes Rgba(size_t pixels, uint8_t alpha)
{
    Bytes bytes;
    for (size_t index = 0; index < pixels; ++index)
        bytes.insert(bytes.end(), {uint8_t(index), uint8_t(index * 3), uint8_t(index * 7), alpha});
    return bytes;
}

std::string Composite(int width, int height, bool withAlpha)
{
    std::string text = "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) +
                       ", \"channels\": {\"r\": {\"source\": \"rgb.png\"}, \"g\": {\"source\": \"rgb.png\"}, "
                       "\"b\": {\"source\": \"rgb.png\"}";
    if (withAlpha)
        text += ", \"a\": {\"source\": \"mask.png\"}";
    return text + "}}";
}

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST_F(GfxImageTest, AlphaOfHalfOrMoreHitsAndEveryPointOutsideMisses)
{
    const Bytes pixels = {10, 20, 30, 0, 11, 21, 31, 127, 12, 22, 32, 128, 13, 23, 33, 255};
    m_source->files["a.png"] = EncodePng(2, 2, 4, pixels);

    const std::shared_ptr<GfxImage> image = Create("a.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetKind(), oxx::GfxObject::KIND_IMAGE);
    EXPECT_EQ(image->GetContext(), &m_context);
    EXPECT_EQ(image->shared_from_this(), image);
    EXPECT_TRUE(image->IsTransparent());
    EXPECT_EQ(image->GetHitMask(), std::vector<uint32_t>{0b1100u});
    EXPECT_FALSE(image->HitTest(0, 0));
    EXPECT_FALSE(image->HitTest(1, 0));
    EXPECT_TRUE(image->HitTest(0, 1));
    EXPECT_TRUE(image->HitTest(1, 1));
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {2, 1}, {1, 2}})
        EXPECT_FALSE(image->HitTest(x, y)) << x << ", " << y;

    const oxx::SGfxRect& texture = image->GetTextureRect();
    EXPECT_EQ(texture.left, 0);
    EXPECT_EQ(texture.top, 0);
    EXPECT_EQ(texture.width, 2);
    EXPECT_EQ(texture.height, 2);
    EXPECT_EQ(image->GetDisplayImage(), 2u);
    EXPECT_EQ(OnlyDisplayImage().pixels, pixels);
}

TEST_F(GfxImageTest, MaskBitsFollowRowsAcrossWordBoundaries)
{
    // 33 x 2: pixel (0, 1) is bit 33, in the second word.
    Bytes pixels(33 * 2 * 4, 0);
    for (const size_t index : {size_t(0), size_t(31), size_t(32), size_t(33), size_t(65)})
        pixels[index * 4 + 3] = 200;
    m_source->files["wide.png"] = EncodePng(33, 2, 4, pixels);

    const std::shared_ptr<GfxImage> image = Create("wide.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetHitMask().size(), 3u);
    EXPECT_EQ(image->GetHitMask()[0], 0x80000001u);
    EXPECT_EQ(image->GetHitMask()[1], 0x3u);
    EXPECT_EQ(image->GetHitMask()[2], 0x2u);
    EXPECT_TRUE(image->HitTest(32, 0));
    EXPECT_TRUE(image->HitTest(0, 1));
    EXPECT_FALSE(image->HitTest(1, 1));
    EXPECT_TRUE(image->HitTest(32, 1));
}

TEST_F(GfxImageTest, FilesWithoutFourChannelsAreOpaqueWithoutMask)
{
    const struct
    {
        const char* name;
        Bytes file;
    } cases[] = {
        {"rgb.jpg", EncodeJpeg(3, 2, 3, Bytes(18, 90))},
        {"grey-alpha.png", EncodePng(3, 2, 2, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0})},
        {"rgb.png", EncodePng(3, 2, 3, Bytes(18, 40))},
        {"grey.png", EncodePng(3, 2, 1, Bytes(6, 40))},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_source->files[test.name] = test.file;
        const std::shared_ptr<GfxImage> image = Create(test.name);
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->IsTransparent());
        EXPECT_TRUE(image->GetHitMask().empty());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_TRUE(image->HitTest(x, y));
        EXPECT_FALSE(image->HitTest(3, 0));
        EXPECT_FALSE(image->HitTest(0, 2));
        // The display always gets four bytes per pixel.
        EXPECT_EQ(m_display->created[image->GetDisplayImage()].pixels.size(), 3u * 2u * 4u);
    }
}

TEST_F(GfxImageTest, LogicalSizeFollowsThePixelDensity)
{
    const Bytes plain = EncodePng(400, 200, 4, Rgba(400 * 200, 255));
    const struct
    {
        uint32_t pixelsPerMetre; // 0: no "pHYs" chunk
        float width;
        float height;
    } cases[] = {{7874, 200, 100}, {3937, 400, 200}, {0, 400, 200}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pixelsPerMetre);
        m_source->files["p.png"] =
            test.pixelsPerMetre ? ox::test::WithPhys(plain, test.pixelsPerMetre, test.pixelsPerMetre, 1)
                                : plain;
        const std::shared_ptr<GfxImage> image = Create("p.png");
        ASSERT_TRUE(image);
        const oxx::SGfxRectF& logical = image->GetLogicalRect();
        EXPECT_EQ(logical.left, 0.0f);
        EXPECT_EQ(logical.top, 0.0f);
        if (test.pixelsPerMetre == 0)
        {
            EXPECT_EQ(logical.width, 400.0f);
            EXPECT_EQ(logical.height, 200.0f);
        }
        EXPECT_NEAR(logical.width, test.width, 0.01f);
        EXPECT_NEAR(logical.height, test.height, 0.01f);
        EXPECT_EQ(image->GetTextureRect().width, 400);
        EXPECT_EQ(image->GetTextureRect().height, 200);
    }
}

TEST_F(GfxImageTest, CompositeDescriptionGivesItsPixelsAndAMask)
{
    m_source->files["rgb.png"] = EncodePng(2, 1, 3, {1, 2, 3, 4, 5, 6});
    m_source->files["mask.png"] = EncodePng(2, 1, 1, {255, 0});
    m_source->files["c.json"] = ToBytes(Composite(2, 1, true));
    m_source->files["opaque.json"] = ToBytes(Composite(2, 1, false));

    for (const bool forwardOnly : {false, true})
    {
        SCOPED_TRACE(forwardOnly ? "stream that cannot seek back" : "seekable stream");
        m_source->forwardOnly = forwardOnly;
        m_display->created.clear();
        const std::shared_ptr<GfxImage> image = Create("c.json");
        ASSERT_TRUE(image);
        EXPECT_EQ(OnlyDisplayImage().pixels, (Bytes{1, 2, 3, 255, 4, 5, 6, 0}));
        EXPECT_EQ(image->GetLogicalRect().width, 2.0f);
        EXPECT_EQ(image->GetLogicalRect().height, 1.0f);
        EXPECT_TRUE(image->IsTransparent());
        EXPECT_TRUE(image->HitTest(0, 0));
        EXPECT_FALSE(image->HitTest(1, 0));
    }

    // Without an alpha source every pixel is opaque, but the image still has a mask.
    const std::shared_ptr<GfxImage> opaque = Create("opaque.json");
    ASSERT_TRUE(opaque);
    EXPECT_TRUE(opaque->IsTransparent());
    EXPECT_EQ(opaque->GetHitMask(), std::vector<uint32_t>{0b11u});
}

TEST_F(GfxImageTest, EveryFailedLoadGivesNothingAndReleasesWhatItMade)
{
    m_source->files["a.png"] = EncodePng(1, 1, 4, {1, 2, 3, 4});
    m_source->files["junk.bin"] = ToBytes("neither an image nor a description");
    m_source->files["lost.json"] = ToBytes(Composite(2, 1, true)); // its channel files are missing
    m_source->files["huge.json"] = ToBytes(Composite(100000, 100000, false));

    for (const char* path : {"missing.png", "junk.bin", "lost.json", "huge.json"})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Create(path));
    }
    EXPECT_EQ(m_deleted, 4); // each made an image and released it at once
    EXPECT_TRUE(m_display->created.empty());

    // A display that refuses the picture.
    m_display->refuse = true;
    EXPECT_FALSE(Create("a.png"));
    EXPECT_EQ(m_deleted, 5);
    EXPECT_TRUE(m_display->destroyed.empty());
}

TEST_F(GfxImageTest, DisplayWithoutFormatZeroDecodesNothing)
{
    m_source->files["a.png"] = EncodePng(1, 1, 4, {1, 2, 3, 4});
    for (const std::vector<uint8_t>& capabilities :
         {std::vector<uint8_t>{0x00, 0x01}, std::vector<uint8_t>{}})
    {
        m_display->capabilities = capabilities;
        m_source->opens = 0;
        EXPECT_FALSE(Create("a.png"));
        EXPECT_EQ(m_source->opens, 1);
        EXPECT_TRUE(m_display->created.empty());
    }
}

TEST_F(GfxImageTest, CancelledTokenMakesNoDisplayImage)
{
    m_source->files["a.png"] = EncodePng(1, 1, 4, {1, 2, 3, 4});
    m_source->files["rgb.png"] = EncodePng(2, 1, 3, {1, 2, 3, 4, 5, 6});
    m_source->files["mask.png"] = EncodePng(2, 1, 1, {255, 0});
    m_source->files["c.json"] = ToBytes(Composite(2, 1, true));
    m_token.Cancel();
    m_source->opens = 0;
    EXPECT_FALSE(Create("a.png"));
    EXPECT_FALSE(Create("c.json"));
    EXPECT_EQ(m_source->opens, 2); // the composite's channel files are never opened
    EXPECT_TRUE(m_display->created.empty());
    EXPECT_EQ(m_deleted, 2);
}

TEST_F(GfxImageTest, ReleasingTheImageGivesTheDisplayImageBack)
{
    m_source->files["a.png"] = EncodePng(1, 1, 4, {1, 2, 3, 4});
    std::shared_ptr<GfxImage> image = Create("a.png");
    ASSERT_TRUE(image);
    const uint32_t handle = image->GetDisplayImage();

    // An image loads once.
    oxx::FileResource resource("a.png");
    EXPECT_FALSE(image->Load({"again", &resource, m_source}, m_token));
    EXPECT_EQ(image->GetDisplayImage(), handle);
    EXPECT_EQ(m_display->created.size(), 1u);

    EXPECT_EQ(m_deleted, 0);
    image.reset();
    EXPECT_EQ(m_deleted, 1);
    EXPECT_EQ(m_display->destroyed, std::vector<uint32_t>{handle});
}

TEST_F(GfxImageTest, EmptyDeleterIsRefused)
{
    m_source->files["a.png"] = EncodePng(1, 1, 4, {1, 2, 3, 4});
    oxx::FileResource resource("a.png");
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(GfxImage::Create(m_context, {"a", &resource, m_source}, m_token, nullptr));
    const auto entry = log.Find("Cannot create image \"a\" without deleter.");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->function, "oxx::GfxImage::Create");
    EXPECT_TRUE(m_display->created.empty());
}

TEST_F(GfxImageTest, PathFollowsTheFirstPreferredLanguage)
{
    m_source->files["en.png"] = EncodePng(1, 1, 4, {1, 2, 3, 4});
    m_source->files["de.png"] = EncodePng(2, 1, 4, Rgba(2, 255));
    oxx::FileResource resource("en.png");
    resource.SetLanguagePath("de", "de.png");

    const struct
    {
        std::vector<std::string> languages;
        int32_t width;
    } cases[] = {{{}, 1}, {{"de", "en"}, 2}, {{"fr", "de"}, 1}};
    for (const auto& test : cases)
    {
        oxx::FileResource::SetPreferredLanguages(test.languages);
        const std::shared_ptr<GfxImage> image = GfxImage::Create(
            m_context, {"x", &resource, m_source}, m_token, [](oxx::GfxObject* o) { delete o; });
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetTextureRect().width, test.width);
    }
    oxx::FileResource::SetPreferredLanguages({});
}

TEST_F(GfxImageTest, ImagesLoadOnBackgroundTasks)
{
    m_source->files["a.png"] = EncodePng(8, 8, 4, Rgba(64, 255));
    std::vector<std::shared_ptr<oxx::Details::Task<std::shared_ptr<GfxImage>>>> tasks;
    for (int index = 0; index < 4; ++index)
    {
        auto task = oxx::Details::Task<std::shared_ptr<GfxImage>>::Create(m_token);
        ASSERT_TRUE(task->Start(
            [this](const auto&)
            {
                oxx::FileResource resource("a.png");
                return GfxImage::Create(m_context, {"a", &resource, m_source}, m_token,
                                        [](oxx::GfxObject* object) { delete object; });
            }));
        tasks.push_back(task);
    }
    std::set<uint32_t> handles;
    for (const auto& task : tasks)
    {
        task->Wait();
        const std::shared_ptr<GfxImage> image = task->GetResult();
        ASSERT_TRUE(image);
        handles.insert(image->GetDisplayImage());
    }
    EXPECT_EQ(handles.size(), 4u);
}
} // namespace
