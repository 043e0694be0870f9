// Widget components: the highlight component's hand-over and the hit-map
// generator.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "LogCapture.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassFieldImpl.h"
#include "WidgetInputTestSupport.h"
#include "Widgets/Components/HighlightComponent.h"
#include "Widgets/Components/WidgetHitmapComponent.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ox::test
{
// A widget with the texture fields the hit-map generator reads by name.
class CTexturedWidget : public CWidget
{
    OX_RTTI_CLASS(CTexturedWidget, CWidget)
public:
    std::string m_TextureName;
    std::string m_Texture;
};

OX_RTTI_IMPLEMENT(CTexturedWidget, "CTexturedWidget", 0)

bool CTexturedWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CTexturedWidget, m_TextureName, "", "Texture Name"));
    type->AddField(OX_RTTI_FIELD(type, CTexturedWidget, m_Texture, "", "Texture"));
    return true;
}

namespace
{
namespace fs = std::filesystem;

// An RGBA PNG whose left half is opaque.
std::string HalfOpaquePng(uint32_t width, uint32_t height)
{
    std::string raw;
    for (uint32_t y = 0; y < height; ++y)
    {
        raw += '\0';
        for (uint32_t x = 0; x < width; ++x)
            raw += std::string{'\x10', '\x20', '\x30', x < width / 2 ? '\xFF' : '\0'};
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    const auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
    };
    const auto chunk = [&](const std::string& type, const std::string& data)
    {
        const std::string body = type + data;
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        return be32(static_cast<uint32_t>(data.size())) + body + be32(crc);
    };
    const std::string header = be32(width) + be32(height) + std::string{'\x08', '\x06', '\0', '\0', '\0'};
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
           chunk("IEND", "");
}

class WidgetComponentsTest : public WidgetInputFixture
{
protected:
    void SetUp() override
    {
        WidgetInputFixture::SetUp();
        char pattern[] = "/tmp/ox-hitmap-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        fs::create_directories(m_Root / "ui");
    }
    void TearDown() override
    {
        HierarchyServices().m_FileSystem = nullptr;
        WidgetInputFixture::TearDown();
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    void Mount()
    {
        auto config = std::make_shared<CConfig>("ox-hitmap-test-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Root.string());
        SFileSystemServices services;
        services.m_Config = config;
        services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        m_FileSystem = std::make_shared<CFileSystem>(std::move(services));
        ASSERT_TRUE(m_FileSystem->Initialize(false, false));
        HierarchyServices().m_FileSystem = m_FileSystem.get();
    }

    // A hit-map component under a textured widget.
    std::shared_ptr<CWidgetHitmapComponent> MakeComponent(const std::string& texture)
    {
        m_Widget = MakeWidget<CTexturedWidget>("door", 0, 0, 10);
        m_Widget->m_TextureName = texture;
        return std::static_pointer_cast<CWidgetHitmapComponent>(
            m_Scene->CreateObject("hitmap", CWidgetHitmapComponent::GetStaticTypeInfoRaw(), m_Widget));
    }

    static void Press(CRttiClass& object, const std::string& fieldName)
    {
        for (size_t i = 0; i < object.GetPropertyCount(); ++i)
            if (const auto field = object.GetPropertyField(i); field && field->GetName() == fieldName)
                object.OnPropertyChange(*field);
    }

    fs::path m_Root;
    std::shared_ptr<CFileSystem> m_FileSystem;
    std::shared_ptr<CTexturedWidget> m_Widget;
};

TEST_F(WidgetComponentsTest, TheHighlightComponentHandsItsValuesToTheWidget)
{
    auto widget = MakeWidget("w", 0, 0, 10);
    auto component = std::static_pointer_cast<CHighlightComponent>(
        m_Scene->CreateObject("highlight", CHighlightComponent::GetStaticTypeInfoRaw(), widget));
    const SHighlightSettings fresh = component->GetHighlightSettings();
    EXPECT_EQ(fresh.red, 0.75f);
    EXPECT_EQ(fresh.green, 0.66f);
    EXPECT_EQ(fresh.blue, 0.008f);
    EXPECT_EQ(fresh.glowIntensity, 0.9f);
    EXPECT_TRUE(fresh.blinks);
    EXPECT_EQ(fresh.rotationAmplitude, 0.01f);
    EXPECT_EQ(fresh.scaleTime, 0.2f);
    EXPECT_EQ(fresh.maxScale, 1.4f);
    EXPECT_TRUE(fresh.drawIcon);

    ASSERT_TRUE(component->SetPropertyText("", "Glow Intensity", "0.5"));
    Press(*component, "Glow Intensity");
    ASSERT_TRUE(component->SetPropertyText("", "Color", "1:0:0:0.5"));
    Press(*component, "Color");
    ScopedLogCapture log;
    widget->StartHighlighter(true);
    EXPECT_EQ(log.Count("Using custom highlight component in w"), 1u);
    const SHighlightSettings& used = widget->GetHighlightSettings();
    EXPECT_EQ(used.red, 1.0f);
    EXPECT_EQ(used.green, 0.0f);
    EXPECT_EQ(used.blue, 0.0f);
    EXPECT_EQ(used.glowIntensity, 0.5f);
    EXPECT_TRUE(used.start);
    EXPECT_EQ(component->GetOwnerWidget(), widget);
}

TEST_F(WidgetComponentsTest, HitMapsAreWrittenBesideTheImage)
{
    for (const char* texture : {"Door.PNG", "door.png"})
    {
        std::ofstream(m_Root / "ui" / "door.png", std::ios::binary) << HalfOpaquePng(8, 4);
        Mount();
        auto component = MakeComponent(texture);
        Press(*component, "Generate hitmap");
        const fs::path written = m_Root / "ui" / "door_hitmap.bmp";
        ASSERT_TRUE(fs::exists(written)) << texture;
        EXPECT_EQ(m_Widget->GetHitmapFileName(), "door_hitmap.bmp");
        std::ifstream in(written, std::ios::binary);
        const std::string bmp{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_EQ(bmp.size(), 62u + 4u * 2u) << "quality 0: half size, rows padded to 32 bits";
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(static_cast<uint8_t>(bmp[62]), 0xC0) << "the opaque left half";
        fs::remove(written);
        m_Scene->RemoveObject(m_Widget);
    }
}

TEST_F(WidgetComponentsTest, UnsupportedBasesAndQualities)
{
    Mount();
    auto component = MakeComponent("door.jpg");
    ScopedLogCapture log;
    Press(*component, "Generate hitmap");
    EXPECT_EQ(log.Count("Hitmap base file not supported: DOOR.JPG"), 1u);
    EXPECT_TRUE(m_Widget->GetHitmapFileName().empty());

    std::ofstream(m_Root / "key.png", std::ios::binary) << HalfOpaquePng(8, 4);
    Mount();
    ASSERT_TRUE(component->SetPropertyText("", "Hitmap generation base", "key.png"));
    ASSERT_TRUE(component->SetPropertyText("", "Generation quality", "5"));
    Press(*component, "Generation quality");
    EXPECT_FALSE(fs::exists(m_Root / "key_hitmap.bmp")) << "only the button generates";
    Press(*component, "Generate hitmap");
    EXPECT_EQ(fs::file_size(m_Root / "key_hitmap.bmp"), 62u + 4u * 4u) << "quality 5 acts as 1: full size";
}
} // namespace
} // namespace ox::test
