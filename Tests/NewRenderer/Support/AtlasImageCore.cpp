#include "AtlasImageCore.h"

#include "IO/MemoryStream.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace ox::test
{
namespace
{
using Bytes = std::vector<uint8_t>;

void PutU32BE(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutU32BE(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32BE(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Image names reach the atlas as the image manager keeps them: lower case.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

constexpr const char* kPlainPage = "atlas/plain.png";
constexpr const char* kMaskedPage = "atlas/masked.png";
} // namespace

std::vector<uint8_t> MakeGreyPng(uint32_t width, uint32_t height, uint8_t level, uint32_t density)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutU32BE(header, width);
    PutU32BE(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit grey
    PutChunk(png, "IHDR", header);
    if (density)
    {
        Bytes phys;
        PutU32BE(phys, density);
        PutU32BE(phys, density);
        phys.push_back(1); // metres
        PutChunk(png, "pHYs", phys);
    }
    Bytes raw((width + 1) * height, level);
    for (uint32_t row = 0; row < height; ++row)
        raw[row * (width + 1)] = 0; // filter none
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

CAtlasImageCore::CAtlasImageCore()
{
    m_Files[kPlainPage] = MakeGreyPng(16, 16, 0x80);
    m_Files[kMaskedPage] = MakeGreyPng(16, 16, 0x80);
    m_Files["atlas/masked_alpha.png"] = MakeGreyPng(16, 16, 0xFF);
}

void CAtlasImageCore::AddImage(const std::string& name, const float (&rect)[4], uint32_t width,
                               uint32_t height, bool masked)
{
    SEntry& entry = m_Entries[Lower(name)];
    std::copy(rect, rect + 4, entry.m_Rect);
    entry.m_Width = width;
    entry.m_Height = height;
    entry.m_Masked = masked;
}

std::shared_ptr<IStream> CAtlasImageCore::ReadStream(const std::string& path)
{
    const auto found = m_Files.find(path);
    if (found == m_Files.end())
        return nullptr;
    return Util::CreateMemoryStream(found->second.data(), static_cast<uint32_t>(found->second.size()), false,
                                    true, path.c_str());
}

bool CAtlasImageCore::FileExists(const std::string& path)
{
    return m_Files.count(path) != 0;
}

bool CAtlasImageCore::GetAtlasTextureInfo(const std::string& name, std::string& atlas, float (&rect)[4],
                                          bool& rotated, uint32_t& width, uint32_t& height,
                                          uint32_t& fullWidth, uint32_t& fullHeight)
{
    const auto found = m_Entries.find(Lower(name));
    if (found == m_Entries.end())
        return false;
    const SEntry& entry = found->second;
    atlas = entry.m_Masked ? kMaskedPage : kPlainPage;
    std::copy(entry.m_Rect, entry.m_Rect + 4, rect);
    rotated = false;
    width = fullWidth = entry.m_Width;
    height = fullHeight = entry.m_Height;
    return true;
}
} // namespace ox::test
