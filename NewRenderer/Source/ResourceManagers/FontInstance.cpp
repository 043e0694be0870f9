#include "ResourceManagers/FontInstance.h"

#include "FileSystem/GfxFileSystem.h"
#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "Helpers/TTFFontInterface.h"
#include "IO/StreamFactories.h"
#include "Interfaces/GfxFontServices.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/Texture.h"
#include "Threading/Thread.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <mutex>

namespace ox
{
namespace
{
std::mutex g_BoxLock;
std::weak_ptr<cTexture> g_BoxTexture;

// Pixels as A8R8G8B8 words: coverage pages become white with that alpha.
std::vector<uint8_t> To32Bits(const CTextureImageData& image)
{
    if (image.m_BytesPerPixel == 4)
        return image.m_Data;
    std::vector<uint8_t> out(static_cast<size_t>(image.m_Width) * static_cast<size_t>(image.m_Height) * 4);
    for (int y = 0; y < image.m_Height; ++y)
    {
        for (int x = 0; x < image.m_Width; ++x)
        {
            const size_t source =
                static_cast<size_t>(y) * static_cast<size_t>(image.m_Pitch) + static_cast<size_t>(x);
            uint8_t* d =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(image.m_Width) + static_cast<size_t>(x)) *
                     4];
            d[0] = d[1] = d[2] = 255;
            d[3] = source < image.m_Data.size() ? image.m_Data[source] : 0;
        }
    }
    return out;
}

std::shared_ptr<cTexture> CreateTexture(IRenderer& renderer, const CTextureImageData& image)
{
    const bool convertible = image.m_BytesPerPixel == 1 || image.m_BytesPerPixel == 4;
    const std::vector<uint8_t> pixels = convertible ? To32Bits(image) : std::vector<uint8_t>();
    if (pixels.size() != static_cast<size_t>(image.m_Width) * static_cast<size_t>(image.m_Height) * 4 ||
        pixels.empty())
    {
        OX_LOG_ERROR("ox::CGfxFontInstance::CreateFontTexture", 0, "conversion to 32 bit failed !");
        return nullptr;
    }
    sTextureDesc desc;
    desc.m_Data = pixels.data();
    desc.m_DataSize = static_cast<uint32_t>(pixels.size());
    desc.m_InternalFormat = IF_A8R8G8B8;
    desc.m_Width = static_cast<uint32_t>(image.m_Width);
    desc.m_Height = static_cast<uint32_t>(image.m_Height);
    return renderer.CreateTexture(desc);
}

// The box drawn for missing characters: a hollow frame two pixels wide.
std::shared_ptr<cTexture> MakeBoxTexture(IRenderer& renderer)
{
    CTextureImageData box(16, 24, 1);
    box.m_Data.assign(16 * 24, 255);
    for (int y = 2; y <= 21; ++y)
        for (int x = 2; x <= 13; ++x)
            box.m_Data[static_cast<size_t>(y * 16 + x)] = 0;
    return CreateTexture(renderer, box);
}
} // namespace

std::shared_ptr<CGfxFontInstance> CGfxFontInstance::Create()
{
    std::shared_ptr<CGfxFontInstance> instance(new CGfxFontInstance());
    instance->m_self = instance;
    return instance;
}

CGfxFontInstance::~CGfxFontInstance() = default;

bool CGfxFontInstance::Load(const SGfxFontDescription& description, const CharacterSet& characters)
{
    if (m_fontInfo)
        return false;
    m_fontName = GfxFontServices().GetFontKey(description);
    if (LoadBakedFontData(m_fontName))
    {
        ApplyOverrides();
        SyncTexturesOnMainThread();
        return true;
    }
    TTFFontDescription ttf;
    ttf.path = description.m_Source;
    ttf.size = description.m_GenSize;
    ttf.outline = description.m_OutlineSize;
    ttf.scale = description.m_Size != 0.0f ? description.m_GenSize / description.m_Size : 1.0f;
    ttf.gamma = description.m_Gamma;
    ttf.charset = &characters;
    ttf.renderImages = 0;
    ttf.monochrome = description.m_Mono ? 1 : 0;
    m_fontInfo = CTTFFontInterface::Instance().Load(ttf);
    if (!m_fontInfo)
        return false;
    SetupMissingGlyph();
    if (!GenerateTextureAtlases())
    {
        m_fontInfo.reset();
        return false;
    }
    ApplyOverrides();
    SyncTexturesOnMainThread();
    return true;
}

void CGfxFontInstance::ApplyOverrides()
{
    if (CGfxRenderer* renderer = CGfxRenderer::GetInstance(); renderer && m_fontInfo)
        m_fontInfo->OverrideCharacters(renderer->GetFontRecords());
}

void CGfxFontInstance::SyncTexturesOnMainThread()
{
    if (IsMainThread())
    {
        SyncTextures();
        return;
    }
    std::weak_ptr<CGfxFontInstance> weak = m_self;
    Util::RunOnMainThread(
        [weak]
        {
            if (const std::shared_ptr<CGfxFontInstance> instance = weak.lock())
                instance->SyncTextures();
        },
        0);
}

bool CGfxFontInstance::LoadBakedFontData(const std::string& id)
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    if (GfxFontServices().m_SkipBakedFonts || (renderer && renderer->IsDebugFlagSet(0x8000)))
        return false;
    const std::shared_ptr<IStream> stream = GfxFontServices().OpenFile(id + ".desc");
    // No baked data is the usual case of a game without baked fonts: the face
    // is rendered from its font file, and nothing has failed.
    if (!stream)
        return false;
    auto info = std::make_shared<CFontInfo>();
    m_fontInfo = info;
    if (info->Load(Util::CreateStreamReader(stream, false)))
    {
        SetupMissingGlyph();
        return true;
    }
    m_fontInfo.reset();
    OX_LOG_ERROR("ox::CGfxFontInstance::LoadBakedFontData", 0, "Failed to load data for baked font %s.",
                 id.c_str());
    return false;
}

void CGfxFontInstance::SetupMissingGlyph()
{
    const int a = m_fontInfo ? m_fontInfo->GetAscender() - m_fontInfo->GetDescender() : 0;
    m_missingGlyph = CharacterMetric{};
    m_missingGlyph.width = static_cast<int16_t>(a / 2);
    m_missingGlyph.height = static_cast<int16_t>(a - 1);
    m_missingGlyph.top = m_fontInfo ? m_fontInfo->GetAscender() : 0;
    m_missingGlyph.left = 0;
    m_missingGlyph.advance = static_cast<int16_t>(m_missingGlyph.width + 1);
    m_missingGlyph.x = 0;
    m_missingGlyph.y = 0;
    // The page after the font's pages, which GetTexture answers with the box
    // (the texture list matches the pages once synchronised or captured).
    m_missingGlyph.layout = static_cast<uint16_t>(GetTexturePageCount());
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    std::copy(uv, uv + 8, m_missingGlyph.uv);
}

bool CGfxFontInstance::GenerateTextureAtlases()
{
    if (!m_fontInfo)
        return false;
    AtlasSettings settings;
    settings.minSide = 64;
    settings.maxSide = 2048;
    settings.square = 0;
    IRenderer* renderer = CGfxRenderer::GetActiveRenderSystem();
    settings.powerOfTwo = (renderer && !renderer->IsNonPow2Supported()) ? 1 : 0;
    if (CTTFFontInterface::Instance().BuildLayouts(m_fontInfo.get(), settings))
    {
        SetupMissingGlyph(); // the box page follows the new pages
        return true;
    }
    OX_LOG_ERROR("ox::CGfxFontInstance::GenerateTextureAtlases", 0,
                 "Failed to add generate atlas for font %s %s.", m_fontName.c_str(),
                 m_fontInfo->GetName().c_str());
    return false;
}

std::shared_ptr<cTexture> CGfxFontInstance::FindBakedTexture(IRenderer& renderer, const std::string& name,
                                                             std::shared_ptr<CGfxImage>& image) const
{
    CGfxRenderer* front = CGfxRenderer::GetInstance();
    image = front ? front->CaptureImage(name) : nullptr;
    if (image && !image->IsPlaceholder())
        return image->GetTexture();
    image.reset();
    if (std::shared_ptr<cTexture> loaded = renderer.FindTexture(name.c_str()))
        return loaded;
    const std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
    if (files && files->FileExists(name))
        return renderer.LoadTexture(name.c_str());
    return nullptr;
}

bool CGfxFontInstance::CreateFontTexture(IRenderer* renderer)
{
    if (!m_fontInfo)
    {
        OX_LOG_ERROR("ox::CGfxFontInstance::CreateFontTexture", 0,
                     "Attempt to create texture for not loaded font !");
        return false;
    }
    if (!m_fontInfo->RenderCharacters(true))
    {
        OX_LOG_ERROR("ox::CGfxFontInstance::CreateFontTexture", 0, "Failed to render characters of font %s.",
                     m_fontName.c_str());
        return false;
    }
    ReleaseTextures();
    const std::vector<std::shared_ptr<CFontTextureLayout>>& layouts = m_fontInfo->GetTextureLayouts();
    std::vector<std::shared_ptr<cTexture>> textures(layouts.size());
    std::vector<std::shared_ptr<CGfxImage>> images(layouts.size());
    bool ok = renderer != nullptr;
    for (size_t i = 0; ok && i < layouts.size(); ++i)
    {
        const std::shared_ptr<CFontTextureLayout>& layout = layouts[i];
        if (!layout)
            continue;
        if (layout->IsBaked())
        {
            textures[i] = FindBakedTexture(*renderer, layout->GetName(), images[i]);
            if (!textures[i])
                OX_LOG_ERROR("ox::CGfxFontInstance::CreateFontTexture", 0,
                             "Failed to load baked texture '%s' for font '%s'", layout->GetName().c_str(),
                             m_fontName.c_str());
            continue;
        }
        CTextureImageData data;
        layout->TakeImageData(data);
        if (data.m_Data.empty())
        {
            OX_LOG_ERROR("ox::CGfxFontInstance::CreateFontTexture", 0,
                         "Failed to obtain atlas texture %d data for font '%s'", static_cast<int>(i),
                         m_fontName.c_str());
            ok = false;
            break;
        }
        if (data.m_BytesPerPixel != 1 && data.m_BytesPerPixel != 4)
        {
            OX_LOG_ERROR("ox::CGfxFontInstance::CreateFontTexture", 0,
                         "Can't select proper atlas texture %d format of font %s", static_cast<int>(i),
                         m_fontName.c_str());
            ok = false; // the conversion below fails and ends the loop
        }
        textures[i] = CreateTexture(*renderer, data);
        if (!textures[i])
        {
            OX_LOG_ERROR("ox::CGfxFontInstance::CreateFontTexture", 0,
                         "Failed to create atlas texture %d for font %s", static_cast<int>(i),
                         m_fontName.c_str());
            ok = false;
            break;
        }
        layout->SetName(textures[i]->GetName());
    }
    if (ok)
    {
        m_textures = std::move(textures);
        m_pageImages = std::move(images);
    }
    {
        std::lock_guard lock(g_BoxLock);
        m_missingGlyphTexture = g_BoxTexture.lock();
        if (!m_missingGlyphTexture && renderer)
        {
            m_missingGlyphTexture = MakeBoxTexture(*renderer);
            g_BoxTexture = m_missingGlyphTexture;
        }
    }
    SetupMissingGlyph();
    return true;
}

std::shared_ptr<CGfxFontInstance> CGfxFontInstance::Capture()
{
    if (std::shared_ptr<CGfxFontInstance> handle = m_capture.lock())
        return handle;
    if (!CreateFontTexture(CGfxRenderer::GetActiveRenderSystem()))
    {
        OX_LOG_ERROR("ox::CGfxFontInstance::Capture", 0, "Failed to capture instance of font %s",
                     m_fontName.c_str());
        return nullptr;
    }
    // The handle keeps the instance alive and frees its textures when the
    // last copy goes.
    const std::shared_ptr<CGfxFontInstance> self = m_self.lock();
    std::shared_ptr<CGfxFontInstance> handle(self.get(), [self](CGfxFontInstance* instance)
                                             { instance->ReleaseTextures(); });
    m_capture = handle;
    return handle;
}

void CGfxFontInstance::ReleaseTextures()
{
    m_textures.clear();
    m_pageImages.clear();
    m_missingGlyphTexture.reset();
}

void CGfxFontInstance::BumpGeneration()
{
    m_generation = m_generation == -2 ? 0 : m_generation + 1;
}

bool CGfxFontInstance::AddCharacters(const CharacterSet& characters)
{
    if (!m_fontInfo)
    {
        OX_LOG_ERROR("ox::CGfxFontInstance::AddCharacters", 0,
                     "Attempt to add characters to not loaded font  %s %s.", m_fontName.c_str(), "");
        return false;
    }
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    const std::vector<CharacterOverride> overrides =
        renderer ? renderer->GetFontRecords() : std::vector<CharacterOverride>{};
    m_fontInfo->OverrideCharacters({});
    // Whatever path ends the addition, the overrides come back.
    struct SRestore
    {
        CGfxFontInstance& instance;
        const std::vector<CharacterOverride>& overrides;
        ~SRestore()
        {
            instance.m_fontInfo->OverrideCharacters(overrides);
            instance.SyncTextures();
        }
    } restore{*this, overrides};

    for (const uint32_t code : characters)
    {
        if (IsValidCodePoint(code))
            m_characters.insert(code);
    }
    int32_t added = 0;
    if (!m_fontInfo->AddCharacters(characters, added))
    {
        OX_LOG_ERROR("ox::CGfxFontInstance::AddCharacters", 0, "Failed to add Characters to font %s %s.",
                     m_fontName.c_str(), m_fontInfo->GetName().c_str());
        return false;
    }
    if (!GenerateTextureAtlases())
        return false;
    // Textures exist only while captured (the texture list itself is kept
    // sized by SyncTextures).
    if (m_capture.expired())
        return true;
    if (!CreateFontTexture(CGfxRenderer::GetActiveRenderSystem()))
        return false;
    BumpGeneration();
    return true;
}

void CGfxFontInstance::SyncTextures()
{
    CGfxRenderer* front = CGfxRenderer::GetInstance();
    IRenderer* renderer = CGfxRenderer::GetActiveRenderSystem();
    if (!m_fontInfo || !front || !renderer)
        return;
    const bool reloadAll = GfxFontServices().m_SkipBakedFonts;
    const std::vector<std::shared_ptr<cTexture>> oldTextures = m_textures;
    const std::vector<std::shared_ptr<CGfxImage>> oldImages = m_pageImages;
    const std::vector<std::shared_ptr<CFontTextureLayout>>& layouts = m_fontInfo->GetTextureLayouts();
    m_textures.resize(layouts.size());
    m_pageImages.resize(layouts.size());
    for (size_t i = 0; i < layouts.size(); ++i)
    {
        const std::shared_ptr<CFontTextureLayout>& layout = layouts[i];
        if (!layout)
        {
            OX_LOG_ERROR("ox::CGfxFontInstance::SyncTextures", 0, "Missing font texture layout.");
            m_textures[i] = front->GetPlaceholderTexture();
            m_pageImages[i].reset();
            continue;
        }
        if (!layout->IsBaked())
            continue;
        if (!reloadAll && m_textures[i] && m_textures[i]->GetName() == layout->GetName())
            continue;
        m_textures[i] = FindBakedTexture(*renderer, layout->GetName(), m_pageImages[i]);
    }
}

bool CGfxFontInstance::HasCharacter(uint32_t code) const
{
    return m_fontInfo && m_fontInfo->GetCharacter(code) != nullptr;
}

uint32_t CGfxFontInstance::GetCharacterFlags(const CharacterMetric& character) const
{
    return m_fontInfo ? m_fontInfo->GetCharacterFlags(character) : 0;
}

int16_t CGfxFontInstance::GetAscender() const
{
    return m_fontInfo ? m_fontInfo->GetAscender() : 0;
}

int16_t CGfxFontInstance::GetDescender() const
{
    return m_fontInfo ? m_fontInfo->GetDescender() : 0;
}

int16_t CGfxFontInstance::GetLineHeight() const
{
    return m_fontInfo ? m_fontInfo->GetLineHeight() : 0;
}

int16_t CGfxFontInstance::GetMaxTop() const
{
    return m_fontInfo ? m_fontInfo->GetMaxTop() : 0;
}

int16_t CGfxFontInstance::GetMinBottom() const
{
    return m_fontInfo ? m_fontInfo->GetMinBottom() : 0;
}

int32_t CGfxFontInstance::GetTexturePageCount() const
{
    return m_fontInfo ? static_cast<int32_t>(m_fontInfo->GetTextureLayouts().size()) : 0;
}

std::shared_ptr<cTexture> CGfxFontInstance::GetTexture(int32_t page) const
{
    const int16_t index = static_cast<int16_t>(page);
    if (index == static_cast<int32_t>(m_textures.size()))
        return m_missingGlyphTexture;
    if (index < 0 || index > static_cast<int32_t>(m_textures.size()))
        return nullptr;
    return m_textures[static_cast<size_t>(index)];
}

std::shared_ptr<cTexture> CGfxFontInstance::GetAlphaTexture(int32_t page) const
{
    if (page < 0 || page >= static_cast<int32_t>(m_pageImages.size()) ||
        !m_pageImages[static_cast<size_t>(page)])
        return nullptr;
    return m_pageImages[static_cast<size_t>(page)]->GetAlphaTexture();
}

bool CGfxFontInstance::HasAlphaTexture(int32_t page) const
{
    if (page < 0 || page >= static_cast<int32_t>(m_pageImages.size()) ||
        !m_pageImages[static_cast<size_t>(page)])
        return false;
    return m_pageImages[static_cast<size_t>(page)]->HasAlpha();
}
} // namespace ox
