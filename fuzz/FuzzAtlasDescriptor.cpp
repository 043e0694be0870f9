// Reads arbitrary bytes as an atlas descriptor, binary and as the XML
// description, and checks what the readers accept: every entry the binary
// reader gives has a finite rectangle, and a rejected descriptor gives none.

#include "Atlas/AtlasDescriptorReader.h"
#include "Atlas/AtlasXmlReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "XMLParser/XMLFactories.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace
{
void Check(const std::vector<ox::SAtlasDescriptorTexture>& textures)
{
    for (const ox::SAtlasDescriptorTexture& texture : textures)
    {
        for (float value : texture.m_Entry.m_Rect)
        {
            if (!std::isfinite(value))
                __builtin_trap();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    std::vector<ox::SAtlasDescriptorTexture> textures;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (ox::CAtlasDescriptorReader::Read(bytes, "fuzz.ostraatlas", textures))
        Check(textures);
    else if (!textures.empty())
        __builtin_trap();

    auto stream = ox::Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "fuzz.xml");
    auto reader = ox::Util::CreateStreamReader(stream, false);
    if (auto parser = ox::CreateXMLSaxParser(reader))
    {
        std::vector<ox::SAtlasDescriptorTexture> fromXml;
        ox::CAtlasXmlReader::Read(parser, fromXml);
        Check(fromXml);
    }
    return 0;
}
