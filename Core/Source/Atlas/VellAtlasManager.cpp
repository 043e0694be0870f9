#include "Atlas/VellAtlasManager.h"

#include "Atlas/AtlasDescriptorReader.h"
#include "Atlas/AtlasXmlReader.h"
#include "Atlas/UVTransformer.h"
#include "Config/IConfig.h"
#include "FileSystem/IFileSystem.h"
#include "FileSystem/IFileSystemLoadInfo.h"
#include "IO/IStreamReader.h"
#include "Utilities/Log.h"
#include "XMLParser/XMLFactories.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ox
{
namespace
{
constexpr char kUseAtlasOption[] = "UseAtlas";

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

size_t SAtlasNameHash::operator()(std::string_view name) const
{
    // FNV-1a over the folded bytes.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : name)
    {
        hash ^= static_cast<unsigned char>(FoldAscii(c));
        hash *= 0x100000001B3ull;
    }
    return static_cast<size_t>(hash);
}

bool SAtlasNameEqual::operator()(std::string_view left, std::string_view right) const
{
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
}

CVellAtlasManager::CVellAtlasManager(SAtlasManagerServices services) : m_Services(std::move(services)) {}

CVellAtlasManager::~CVellAtlasManager() = default;

void CVellAtlasManager::Initialize()
{
    if (!m_Services.m_Config)
        return;
    bool useAtlas = false;
    if (!m_Services.m_Config->GetBool(kUseAtlasOption, useAtlas))
    {
        m_Services.m_Config->SetBool(kUseAtlasOption, false);
        return;
    }
    if (useAtlas)
        LoadAtlases();
}

void CVellAtlasManager::Clear()
{
    m_Entries.clear();
}

const SAtlasTextureEntry* CVellAtlasManager::Find(std::string_view name) const
{
    const auto found = m_Entries.find(name);
    return found == m_Entries.end() ? nullptr : &found->second;
}

bool CVellAtlasManager::HasTexture(std::string_view name) const
{
    return Find(name) != nullptr;
}

const std::string& CVellAtlasManager::GetAtlasName(std::string_view name) const
{
    const SAtlasTextureEntry* entry = Find(name);
    return entry ? entry->m_Atlas : m_EmptyName;
}

const UVRect& CVellAtlasManager::GetUVRect(std::string_view name) const
{
    const SAtlasTextureEntry* entry = Find(name);
    return entry ? entry->m_Rect : m_DefaultRect;
}

void CVellAtlasManager::TransformUV(UVRect& out, std::string_view name, const UVRect& in) const
{
    const SAtlasTextureEntry* entry = Find(name);
    if (!entry)
    {
        out = m_DefaultRect;
        return;
    }
    const UVRect& r = entry->m_Rect;
    const float du = r[2] - r[0];
    const float dv = r[3] - r[1];
    // A turned texture's x runs along the atlas's v, its y along u.
    const UVRect source = entry->m_Turned ? UVRect{in[1], in[0], in[3], in[2]} : in;
    out = {r[0] + source[0] * du, r[1] + source[1] * dv, r[0] + source[2] * du, r[1] + source[3] * dv};
}

std::shared_ptr<SUVTransformer> CVellAtlasManager::CreateUVTransformer(std::string_view name) const
{
    const SAtlasTextureEntry* entry = Find(name);
    if (!entry)
        return nullptr;
    auto transformer = std::make_shared<SUVTransformer>();
    transformer->m_Rect = entry->m_Rect;
    transformer->m_Turned = entry->m_Turned;
    return transformer;
}

bool CVellAtlasManager::IsFlipped(std::string_view name) const
{
    const SAtlasTextureEntry* entry = Find(name);
    return entry && entry->m_Turned;
}

bool CVellAtlasManager::GetTextureInfo(std::string_view name, std::string& atlas, UVRect& rect, bool& turned,
                                       uint32_t& width, uint32_t& height, uint32_t& unifiedWidth,
                                       uint32_t& unifiedHeight) const
{
    const SAtlasTextureEntry* entry = Find(name);
    if (!entry)
        return false;
    atlas = entry->m_Atlas;
    rect = entry->m_Rect;
    turned = entry->m_Turned;
    width = entry->m_Width;
    height = entry->m_Height;
    unifiedWidth = entry->m_UnifiedWidth;
    unifiedHeight = entry->m_UnifiedHeight;
    return true;
}

void CVellAtlasManager::LoadAtlases()
{
    Clear();
    if (!m_Services.m_FileSystem)
        return;
    IFileSystem& fileSystem = *m_Services.m_FileSystem;
    const std::string language = fileSystem.GetLanguage();

    if (m_Services.m_LoadInfo && m_Services.m_LoadInfo->IsValid())
    {
        SLoadInfoPackages packages;
        m_Services.m_LoadInfo->GetPackages(packages);
        std::vector<std::string> names;
        for (const auto* list : {&packages.m_Packages, &packages.m_GamePartPackages})
        {
            for (const std::string& package : *list)
                names.push_back("atlas_" + package + ".ostraatlas");
        }
        for (const auto* list : {&packages.m_LocPackages, &packages.m_GamePartLocPackages})
        {
            for (const std::string& package : *list)
                names.push_back("atlas_" + package + "_" + language + ".ostraatlas");
        }
        for (const std::string& name : names)
        {
            if (fileSystem.FileExists(name))
                LoadDescriptorsFromStream(name);
        }
        return;
    }

    for (const std::string& base : {std::string("atlas"), language + "atlas"})
    {
        if (!LoadDescriptorsFromStream(base + ".ostraatlas"))
            LoadXml(base + ".xml");
    }
}

bool CVellAtlasManager::LoadDescriptorsFromStream(const std::string& name)
{
    // A game without atlases has no descriptor: asked for first, so that the
    // file system does not report a missing file as an error.
    IFileSystem* fileSystem = m_Services.m_FileSystem.get();
    std::shared_ptr<IStreamReader> reader =
        fileSystem && fileSystem->FileExists(name) ? fileSystem->ReadStream(name, true) : nullptr;
    if (!reader)
    {
        OX_LOG_WARNING("ox::CVellAtlasManager::LoadDescriptorsFromStream", 2,
                       "File XXatlas.ostraatlas not found! Trying to load atlas.xml");
        return false;
    }
    const std::string bytes = reader->ReadToEnd();
    std::vector<SAtlasDescriptorTexture> textures;
    if (!CAtlasDescriptorReader::Read(bytes, name, textures))
        return false;
    Insert(textures);
    return true;
}

void CVellAtlasManager::LoadXml(const std::string& name)
{
    if (!m_Services.m_FileSystem)
        return;
    std::shared_ptr<IStreamReader> reader = m_Services.m_FileSystem->ReadStream(name);
    if (!reader)
        return;
    std::shared_ptr<CXMLSaxParser> parser = CreateXMLSaxParser(reader);
    if (!parser)
        return;
    // A description that ends early still gives what was read before.
    std::vector<SAtlasDescriptorTexture> textures;
    CAtlasXmlReader::Read(parser, textures);
    Insert(textures);
}

void CVellAtlasManager::Insert(std::vector<SAtlasDescriptorTexture>& textures)
{
    for (SAtlasDescriptorTexture& texture : textures)
        m_Entries.insert_or_assign(std::move(texture.m_Name), std::move(texture.m_Entry));
}

int CVellAtlasManager::GetTexturePartCount(std::string_view name) const
{
    if (HasTexture(name))
        return 1;
    std::string center(name);
    center += "_center";
    return HasTexture(center) ? 3 : 0;
}

bool CVellAtlasManager::GetWideTextureInfo(std::string_view name, int count, std::string (&names)[3],
                                           UVRect (&rects)[3], uint32_t& width, uint32_t& height) const
{
    constexpr const char* kFunction = "ox::CVellAtlasManager::GetWideTextureInfo";
    const std::string whole(name);
    if (count == 1)
    {
        names[0] = whole;
    }
    else if (count == 3)
    {
        names[0] = whole + "_left";
        names[1] = whole + "_right";
        names[2] = whole + "_center";
    }
    else
    {
        OX_LOG_ERROR(kFunction, 1, "Filed to get WideTexture info. Unsupported count of textures: %d for %s",
                     count, whole.c_str());
        return false;
    }

    uint32_t widths[3] = {};
    for (int i = 0; i < count; ++i)
    {
        const SAtlasTextureEntry* entry = Find(names[i]);
        if (!entry)
        {
            OX_LOG_ERROR(kFunction, 1, "Filed to get WideTexture info. Can't find texture: %s for %s",
                         names[i].c_str(), whole.c_str());
            return false;
        }
        width = entry->m_Width;
        height = entry->m_Height;
        widths[i] = width;
        rects[i] = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    }
    if (count == 1)
        return true;

    // The part widths are taken as whole pixels from the entries rather than
    // read back from the float rectangles, which cannot hold every width.
    const uint64_t wl = widths[0];
    const uint64_t wr = widths[1];
    const uint64_t wc = widths[2];
    if (wl < 2 || wr < 2 || wc + wl + wr - 4 > UINT32_MAX)
    {
        OX_LOG_ERROR(kFunction, 1, "Filed to get WideTexture info. Error calculating offsets for: %s",
                     whole.c_str());
        return false;
    }
    // The parts overlap by 2 pixels at each seam.
    width = static_cast<uint32_t>(wc + wl + wr - 4);
    // The centre part was looked up last: height is its height.
    const auto h = static_cast<float>(height);
    rects[0] = {0.0f, 0.0f, static_cast<float>(wl), h};
    rects[2] = {static_cast<float>(wl - 2), 0.0f, static_cast<float>(wl - 2 + wc), h};
    rects[1] = {static_cast<float>(wl + wc - 4), 0.0f, static_cast<float>(wl + wc - 4 + wr), h};
    return true;
}
} // namespace ox
