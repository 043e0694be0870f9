#include "Atlas/AtlasDescriptorReader.h"

#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <bit>
#include <cstring>
#include <utility>

namespace ox
{
namespace
{
constexpr const char* kFunction = "ox::CAtlasDescriptorReader::Read";

struct SChunkHeader
{
    uint8_t m_Id = 0;
    uint8_t m_Version = 0;
    uint32_t m_Size = 0;
    size_t m_End = 0; // the offset just past the chunk
};

// Reads the chunk tree with every read bounded by the end of the chunk it lies
// in. A read that does not fit marks the descriptor damaged; the members then
// stop at the first fault.
class CChunkParser
{
public:
    CChunkParser(std::string_view bytes, std::string_view fileName) : m_Bytes(bytes), m_FileName(fileName) {}

    bool ReadAtlasData(std::vector<SAtlasDescriptorTexture>& out)
    {
        SChunkHeader header;
        if (!ReadHeader(m_Bytes.size(), header))
            return false;
        if (header.m_Id != CAtlasDescriptorReader::kAtlasDataChunk || header.m_Version != 1)
        {
            OX_LOG_ERROR(kFunction, 3, "Expected ATLASDATA_CHUNK in version %d", 1);
            return false;
        }
        uint32_t packs = 0;
        if (!ReadCount(header.m_End, packs, "pack"))
            return false;
        for (uint32_t i = 0; i < packs; ++i)
        {
            if (!ReadPack(header.m_End))
                return false;
        }
        out = std::move(m_Textures);
        return true;
    }

private:
    bool ReadPack(size_t parentEnd)
    {
        SChunkHeader header;
        bool matches = false;
        if (!ReadChild(parentEnd, CAtlasDescriptorReader::kAtlasPackChunk, 1, 1, "ATLASPACK_CHUNK", header,
                       matches))
            return false;
        if (!matches)
            return true;
        uint32_t atlases = 0;
        if (!ReadCount(header.m_End, atlases, "atlas"))
            return false;
        for (uint32_t i = 0; i < atlases; ++i)
        {
            if (!ReadAtlas(header.m_End))
                return false;
        }
        m_Position = header.m_End;
        return true;
    }

    bool ReadAtlas(size_t parentEnd)
    {
        SChunkHeader header;
        bool matches = false;
        if (!ReadChild(parentEnd, CAtlasDescriptorReader::kAtlasTextureChunk, 1, 1, "ATLASTEXTURE_CHUNK",
                       header, matches))
            return false;
        if (!matches)
            return true;
        std::string atlas;
        float width = 0.0f;
        float height = 0.0f;
        uint32_t textures = 0;
        if (!ReadText(header.m_End, atlas) || !ReadValue(header.m_End, width) ||
            !ReadValue(header.m_End, height) || !ReadCount(header.m_End, textures, "texture"))
            return false;
        for (uint32_t i = 0; i < textures; ++i)
        {
            if (!ReadTexture(header.m_End, atlas, width, height))
                return false;
        }
        m_Position = header.m_End;
        return true;
    }

    bool ReadTexture(size_t parentEnd, const std::string& atlas, float atlasWidth, float atlasHeight)
    {
        SChunkHeader header;
        bool matches = false;
        if (!ReadChild(parentEnd, CAtlasDescriptorReader::kTextureChunk, 1, 2, "TEXTURE_CHUNK", header,
                       matches))
            return false;
        if (!matches)
            return true;
        SAtlasDescriptorTexture texture;
        SAtlasPlacement placement;
        placement.m_AtlasWidth = atlasWidth;
        placement.m_AtlasHeight = atlasHeight;
        uint8_t turned = 0;
        if (!ReadText(header.m_End, texture.m_Name) || !ReadValue(header.m_End, placement.m_Left) ||
            !ReadValue(header.m_End, placement.m_Right) || !ReadValue(header.m_End, placement.m_Top) ||
            !ReadValue(header.m_End, placement.m_Bottom) || !ReadValue(header.m_End, turned))
            return false;
        placement.m_Turned = turned != 0;
        SAtlasTextureEntry& entry = texture.m_Entry;
        if (header.m_Version >= 2 && (!ReadValue(header.m_End, entry.m_UnifiedWidth) ||
                                      !ReadValue(header.m_End, entry.m_UnifiedHeight)))
            return false;
        m_Position = header.m_End;

        if (const char* problem = CheckAtlasPlacement(placement))
        {
            OX_LOG_ERROR(kFunction, 1, "Atlas descriptor \"%.*s\": texture \"%s\" is left out: %s.",
                         static_cast<int>(m_FileName.size()), m_FileName.data(), texture.m_Name.c_str(),
                         problem);
            return true;
        }
        if (header.m_Version < 2)
        {
            entry.m_UnifiedWidth = AtlasExtent(placement.m_Left, placement.m_Right);
            entry.m_UnifiedHeight = AtlasExtent(placement.m_Top, placement.m_Bottom);
        }
        entry.m_Atlas = atlas;
        PlaceAtlasTexture(placement, entry);
        m_Textures.push_back(std::move(texture));
        return true;
    }

    // Reads a nested chunk's header. A chunk of another id or a version
    // outside [minVersion, maxVersion] is logged and stepped over (matches
    // false); the answer is false only for damage.
    bool ReadChild(size_t parentEnd, uint8_t id, uint8_t minVersion, uint8_t maxVersion, const char* name,
                   SChunkHeader& header, bool& matches)
    {
        if (!ReadHeader(parentEnd, header))
            return false;
        matches = header.m_Id == id && header.m_Version >= minVersion && header.m_Version <= maxVersion;
        if (!matches)
        {
            OX_LOG_ERROR(kFunction, 3, "Expected %s in version %d", name, static_cast<int>(maxVersion));
            m_Position = header.m_End;
        }
        return true;
    }

    bool ReadHeader(size_t parentEnd, SChunkHeader& header)
    {
        const size_t start = m_Position;
        if (parentEnd - start < CAtlasDescriptorReader::kHeaderSize)
            return Fail("a chunk header runs past the end of its enclosing chunk or the file");
        if (!ReadValue(parentEnd, header.m_Id) || !ReadValue(parentEnd, header.m_Version) ||
            !ReadValue(parentEnd, header.m_Size))
            return false;
        if (header.m_Size < CAtlasDescriptorReader::kHeaderSize)
            return Fail(Util::Format("chunk size %u is smaller than a chunk header", header.m_Size));
        if (header.m_Size > parentEnd - start)
            return Fail(Util::Format("chunk size %u runs past the end of its enclosing chunk or the file",
                                     header.m_Size));
        header.m_End = start + header.m_Size;
        return true;
    }

    // A count of chunks: each needs at least a header's bytes.
    bool ReadCount(size_t end, uint32_t& count, const char* what)
    {
        if (!ReadValue(end, count))
            return false;
        if (count > (end - m_Position) / CAtlasDescriptorReader::kHeaderSize)
            return Fail(Util::Format("%s count %u does not fit the bytes that remain", what, count));
        return true;
    }

    bool ReadText(size_t end, std::string& text)
    {
        uint32_t length = 0;
        if (!ReadValue(end, length))
            return false;
        if (length > end - m_Position)
            return Fail(Util::Format("text length %u runs past the end of its chunk", length));
        text.assign(m_Bytes.data() + m_Position, length);
        m_Position += length;
        return true;
    }

    template <typename T> bool ReadValue(size_t end, T& value)
    {
        if (end - m_Position < sizeof(T))
            return Fail(Util::Format("a field of %u bytes runs past the end of its chunk or the file",
                                     static_cast<unsigned>(sizeof(T))));
        // Little-endian on disk, as on every platform the engine runs on.
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(&value, m_Bytes.data() + m_Position, sizeof(T));
        m_Position += sizeof(T);
        return true;
    }

    bool Fail(const std::string& reason)
    {
        OX_LOG_ERROR(kFunction, 1, "Atlas descriptor \"%.*s\" is damaged at byte %zu: %s.",
                     static_cast<int>(m_FileName.size()), m_FileName.data(), m_Position, reason.c_str());
        return false;
    }

    std::string_view m_Bytes;
    std::string_view m_FileName;
    size_t m_Position = 0;
    std::vector<SAtlasDescriptorTexture> m_Textures;
};
} // namespace

bool CAtlasDescriptorReader::Read(std::string_view bytes, std::string_view fileName,
                                  std::vector<SAtlasDescriptorTexture>& out)
{
    return CChunkParser(bytes, fileName).ReadAtlasData(out);
}
} // namespace ox
