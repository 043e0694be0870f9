#include "Helpers/FontInfo.h"

#include "Helpers/FontTextureLayout.h"
#include "Helpers/TTFFontInterface.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "Interfaces/GfxFontServices.h"
#include "Interfaces/GfxRenderer.h"

#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
// Sides a page read from a file may have (a character's position is 16-bit).
constexpr uint32_t kMaxPageSide = 32768;
// Bytes of one character in the current format (size word and record) and in
// the legacy format (code and record), and of one layout without its name.
constexpr uint32_t kCurrentRecordBytes = 2 + CFontInfo::RECORD_SIZE;
constexpr uint32_t kLegacyRecordBytes = 40;
constexpr uint32_t kLayoutBytes = 12;
constexpr uint32_t kLegacyHeaderBytes = 280;

template <class T> bool ReadValue(IStreamReader& reader, T& value)
{
    return reader.Read(value) == sizeof(T);
}

bool ReadI16(IStreamReader& reader, int16_t& value)
{
    uint16_t raw = 0;
    if (!ReadValue(reader, raw))
        return false;
    value = static_cast<int16_t>(raw);
    return true;
}

bool ReadString(IStreamReader& reader, std::string& text)
{
    const uint32_t got = reader.Read(text);
    return got >= sizeof(uint32_t) && got == sizeof(uint32_t) + text.size();
}

// Bytes the stream can still deliver.
uint32_t Remaining(IStreamReader& reader)
{
    const std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
        return 0;
    const uint32_t size = stream->GetSize();
    const uint32_t position = stream->Tell();
    return size > position ? size - position : 0;
}

int16_t LoadI16(const uint8_t* bytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

uint32_t LoadU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

float LoadF32(const uint8_t* bytes)
{
    const uint32_t raw = LoadU32(bytes);
    float value = 0.0f;
    std::memcpy(&value, &raw, sizeof(value));
    return value;
}

void StoreU16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

void StoreU32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void StoreF32(uint8_t* bytes, float value)
{
    uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof(raw));
    StoreU32(bytes, raw);
}

// The 52-byte record of the current format.
void EncodeRecord(const CharacterMetric& c, uint8_t* out)
{
    StoreU32(out, c.code);
    const int16_t fields[7] = {c.width, c.height, c.top, c.left, c.advance, c.x, c.y};
    for (int i = 0; i < 7; ++i)
        StoreU16(out + 4 + 2 * i, static_cast<uint16_t>(fields[i]));
    StoreU16(out + 18, c.layout);
    for (int i = 0; i < 8; ++i)
        StoreF32(out + 20 + 4 * i, c.uv[i]);
}

void DecodeRecord(const uint8_t* in, CharacterMetric& c)
{
    c.code = LoadU32(in);
    int16_t* fields[7] = {&c.width, &c.height, &c.top, &c.left, &c.advance, &c.x, &c.y};
    for (int i = 0; i < 7; ++i)
        *fields[i] = LoadI16(in + 4 + 2 * i);
    c.layout = static_cast<uint16_t>(LoadI16(in + 18));
    for (int i = 0; i < 8; ++i)
        c.uv[i] = LoadF32(in + 20 + 4 * i);
}

uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t side = 1;
    while (side < value)
        side <<= 1;
    return side;
}
} // namespace

CFontInfo::CFontInfo()
{
    if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
        renderer->AddFontInfo(this);
}

CFontInfo::~CFontInfo()
{
    if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
        renderer->RemoveFontInfo(this);
}

void CFontInfo::SetMetrics(int16_t ascender, int16_t descender, int16_t lineHeight)
{
    m_Ascender = ascender;
    m_Descender = descender;
    m_LineHeight = lineHeight;
}

uint32_t CFontInfo::GetCharacterFlags(const CharacterMetric& character) const
{
    return character.handle ? character.handle->flags : 0;
}

void CFontInfo::RebuildLinks()
{
    m_FlatMap.assign(FLAT_CODES, nullptr);
    m_Map.clear();
    for (CharacterMetric& character : m_Characters)
    {
        if (character.code < FLAT_CODES)
            m_FlatMap[character.code] = &character;
        else
            m_Map[character.code] = &character;
    }
    m_Handles.resize(m_Characters.size());
    for (size_t i = 0; i < m_Handles.size(); ++i)
    {
        m_Handles[i].character = &m_Characters[i];
        m_Handles[i].owner = this;
        m_Characters[i].handle = &m_Handles[i];
    }
}

uint16_t CFontInfo::AddLayout(const std::shared_ptr<CFontTextureLayout>& layout)
{
    const auto found = std::find(m_Layouts.begin(), m_Layouts.end(), layout);
    if (found != m_Layouts.end())
        return static_cast<uint16_t>(found - m_Layouts.begin());
    m_Layouts.push_back(layout);
    return static_cast<uint16_t>(m_Layouts.size() - 1);
}

void CFontInfo::TrackExtent(const CharacterMetric& character)
{
    m_MaxTop = std::max(m_MaxTop, character.top);
    m_MinBottom = std::min<int16_t>(m_MinBottom, static_cast<int16_t>(character.top - character.height));
}

bool CFontInfo::Save(const std::shared_ptr<IStreamWriter>& writer)
{
    if (!writer)
        return false;
    IStreamWriter& out = *writer;
    out.Write(FILE_MAGIC);
    out.Write(FILE_VERSION);
    out.Write(static_cast<uint16_t>(m_BytesPerPixel));
    out.Write(m_Size);
    out.Write(m_OutlineSize);
    out.Write(m_Gamma);
    out.Write(m_Monochrome);
    out.Write(m_Scale);
    out.Write(static_cast<uint16_t>(m_Ascender));
    out.Write(static_cast<uint16_t>(m_Descender));
    out.Write(static_cast<uint16_t>(m_LineHeight));
    out.Write(static_cast<uint32_t>(m_Characters.size()));
    out.Write(static_cast<uint32_t>(m_Layouts.size()));
    out.Write(m_Name);
    for (const std::shared_ptr<CFontTextureLayout>& layout : m_Layouts)
    {
        out.Write(static_cast<uint32_t>(layout ? layout->GetWidth() : 0));
        out.Write(static_cast<uint32_t>(layout ? layout->GetHeight() : 0));
        out.Write(layout ? layout->GetName() : std::string());
    }
    uint8_t record[RECORD_SIZE];
    for (const CharacterMetric& character : m_Characters)
    {
        out.Write(RECORD_SIZE);
        EncodeRecord(character, record);
        out.Write(record, RECORD_SIZE);
    }
    return true;
}

bool CFontInfo::Load(const std::shared_ptr<IStreamReader>& reader)
{
    if (!reader)
        return false;
    uint32_t first = 0;
    if (!ReadValue(*reader, first))
        return false;
    if (first != FILE_MAGIC)
        return LoadLegacy(*reader, first);
    return LoadCurrent(*reader);
}

bool CFontInfo::LoadCurrent(IStreamReader& reader)
{
    uint32_t version = 0;
    uint16_t bytesPerPixel = 0;
    if (!ReadValue(reader, version) || version > FILE_VERSION || !ReadValue(reader, bytesPerPixel))
        return false;
    if (bytesPerPixel != 1 && bytesPerPixel != 4)
        return false;
    m_BytesPerPixel = bytesPerPixel;

    if (version == 3)
    {
        if (!ReadValue(reader, m_Size) || !ReadValue(reader, m_OutlineSize) || !ReadValue(reader, m_Gamma) ||
            !ReadValue(reader, m_Monochrome))
            return false;
    }
    else
    {
        uint8_t size = 0;
        uint8_t outline = 0;
        if (!ReadValue(reader, size) || !ReadValue(reader, outline))
            return false;
        m_Size = size;
        m_OutlineSize = outline;
    }
    if (version >= 2 && !ReadValue(reader, m_Scale))
        return false;

    uint32_t characterCount = 0;
    uint32_t layoutCount = 0;
    if (!ReadI16(reader, m_Ascender) || !ReadI16(reader, m_Descender) || !ReadI16(reader, m_LineHeight) ||
        !ReadValue(reader, characterCount) || !ReadValue(reader, layoutCount) || !ReadString(reader, m_Name))
        return false;

    // Counts come from the file: refuse what the remaining bytes cannot hold
    // before sizing anything from them.
    const uint64_t needed = static_cast<uint64_t>(layoutCount) * kLayoutBytes +
                            static_cast<uint64_t>(characterCount) * kCurrentRecordBytes;
    if (needed > Remaining(reader))
        return false;

    m_Layouts.assign(layoutCount, nullptr);
    for (uint32_t i = 0; i < layoutCount; ++i)
    {
        uint32_t width = 0;
        uint32_t height = 0;
        std::string name;
        if (!ReadValue(reader, width) || !ReadValue(reader, height) || !ReadString(reader, name))
            return false;
        if (width > kMaxPageSide || height > kMaxPageSide)
            return false;
        auto layout = std::make_shared<CFontTextureLayout>(static_cast<int32_t>(width),
                                                           static_cast<int32_t>(height), m_BytesPerPixel);
        layout->SetName(name);
        layout->SetBaked(true);
        m_Layouts[i] = layout;
    }

    m_Characters.assign(characterCount, CharacterMetric{});
    m_Handles.assign(characterCount, CharacterHandle{});
    m_MaxTop = 0;
    m_MinBottom = 1024;
    uint8_t record[RECORD_SIZE];
    for (uint32_t i = 0; i < characterCount; ++i)
    {
        uint16_t recordSize = 0;
        if (!ReadValue(reader, recordSize) || recordSize != RECORD_SIZE ||
            reader.Read(record, RECORD_SIZE) != RECORD_SIZE)
            return false;
        CharacterMetric& character = m_Characters[i];
        DecodeRecord(record, character);
        TrackExtent(character);
        CharacterHandle& handle = m_Handles[i];
        handle.owner = this;
        handle.flags = CHARACTER_FIXED;
        handle.character = &character;
        character.handle = &handle;
        if (character.layout >= layoutCount ||
            !m_Layouts[character.layout]->AddCharacterMetric(&character, true))
            return false;
    }
    RebuildLinks();
    return true;
}

bool CFontInfo::LoadLegacy(IStreamReader& reader, uint32_t count)
{
    uint8_t header[kLegacyHeaderBytes];
    if (reader.Read(header, kLegacyHeaderBytes) != kLegacyHeaderBytes)
        return false;
    if (static_cast<uint64_t>(count) * kLegacyRecordBytes > Remaining(reader))
        return false;
    // The name ends at its first zero byte, or at the end of its 256 bytes.
    const char* nameBytes = reinterpret_cast<const char*>(header);
    m_Name.assign(nameBytes, strnlen(nameBytes, 256));
    m_Size = static_cast<float>(LoadU32(header + 256));
    m_Ascender = LoadI16(header + 260);
    m_Descender = LoadI16(header + 262);
    m_LineHeight = LoadI16(header + 264);
    m_BytesPerPixel = 4;
    m_OutlineSize = 0.0f;
    m_Scale = 1.0f;
    m_MaxTop = 0;
    m_MinBottom = 1024;

    m_Characters.assign(count, CharacterMetric{});
    m_Handles.assign(count, CharacterHandle{});
    uint32_t side = 32;
    uint8_t record[kLegacyRecordBytes];
    for (uint32_t i = 0; i < count; ++i)
    {
        if (reader.Read(record, kLegacyRecordBytes) != kLegacyRecordBytes)
            return false;
        CharacterMetric& c = m_Characters[i];
        c.code = LoadU32(record);
        int16_t* fields[7] = {&c.width, &c.height, &c.top, &c.left, &c.advance, &c.x, &c.y};
        for (int f = 0; f < 7; ++f)
            *fields[f] = LoadI16(record + 6 + 2 * f);
        c.layout = static_cast<uint16_t>(LoadI16(record + 20));
        const float uMin = LoadF32(record + 24);
        const float vMin = LoadF32(record + 28);
        const float uMax = LoadF32(record + 32);
        const float vMax = LoadF32(record + 36);
        const float uv[8] = {uMin, vMin, uMax, vMin, uMax, vMax, uMin, vMax};
        std::copy(uv, uv + 8, c.uv);
        TrackExtent(c);
        m_Handles[i].owner = this;
        side = std::max<uint32_t>(side, static_cast<uint32_t>(std::max(0, c.x + c.width)));
        side = std::max<uint32_t>(side, static_cast<uint32_t>(std::max(0, c.y + c.height)));
    }
    RebuildLinks();

    side = NextPowerOfTwo(side);
    auto layout =
        std::make_shared<CFontTextureLayout>(static_cast<int32_t>(side), static_cast<int32_t>(side), 4);
    layout->SetName(m_Name);
    layout->SetBaked(true);
    m_Layouts.assign(1, layout);
    for (CharacterMetric& character : m_Characters)
    {
        if (!layout->AddCharacterMetric(&character, true))
            return false;
    }
    FindLegacySource(reader);
    RebuildLinks();
    return true;
}

void CFontInfo::FindLegacySource(IStreamReader& reader)
{
    const SGfxFontServices& services = GfxFontServices();
    if (!services.m_FindFiles)
        return;
    const std::shared_ptr<IStream> stream = reader.GetStream();
    const std::string streamName = stream ? stream->GetName() : std::string();
    for (const std::string& file : services.m_FindFiles(".*[tT][tT][fF]"))
    {
        SGfxFontDescription description;
        description.m_Source = file;
        description.m_GenSize = m_Size;
        description.m_OutlineSize = 0.0f;
        if (services.GetFontKey(description) + ".desc" == streamName)
        {
            m_Name = file;
            return;
        }
    }
}

bool CFontInfo::RenderCharacters(bool reserve32Bits)
{
    return CTTFFontInterface::Instance().RenderCharacters(*this, reserve32Bits);
}

void CFontInfo::ReleaseLayoutImages()
{
    for (const std::shared_ptr<CFontTextureLayout>& layout : m_Layouts)
    {
        if (layout)
            layout->GetImage().m_Data = {};
    }
}

bool CFontInfo::AddCharacters(const CharacterSet& characters, int32_t& added)
{
    return CTTFFontInterface::Instance().AppendCharset(*this, characters, false, added);
}
} // namespace ox
