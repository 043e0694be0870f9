#include "Atlas/AtlasXmlReader.h"

#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "XMLParser/XMLSaxElement.h"
#include "XMLParser/XMLSaxParser.h"
#include "XMLParser/XMLSaxReader.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace ox
{
namespace
{
using EType = EXMLSaxElementType;

// The attribute's value, or the empty text.
std::string_view GetXmlAttribute(const SXMLSaxElement& element, std::string_view name)
{
    const SXMLAttribute* attribute = element.Attributes.Find(name);
    if (attribute == element.Attributes.end() || attribute->Value == nullptr)
        return {};
    return attribute->Value;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

float ReadFloat(const SXMLSaxElement& element, std::string_view name)
{
    float value = 0.0f;
    return Util::TryParseFloat(GetXmlAttribute(element, name), value) ? value : 0.0f;
}

// A pixel count; anything else reads as 0.
uint32_t ReadCount(const SXMLSaxElement& element, std::string_view name)
{
    int64_t value = 0;
    if (!Util::TryParseInt64(GetXmlAttribute(element, name), value) || value < 0 ||
        value > std::numeric_limits<uint32_t>::max())
        return 0;
    return static_cast<uint32_t>(value);
}
} // namespace

bool CAtlasXmlReader::Read(const std::shared_ptr<CXMLSaxParser>& parser,
                           std::vector<SAtlasDescriptorTexture>& out)
{
    CXMLSaxReader cursor;
    if (!parser || !cursor.Attach(parser))
        return false;
    if (!cursor.Find(EType::ElementStart, "AtlasData", true))
        return false;
    bool stepped = true;
    while (stepped && !cursor.Is(EType::ElementEnd, "AtlasData", false))
    {
        if (cursor.Is(EType::ElementStart, "AtlasPack", false))
            stepped = cursor.Next() && ParseAtlasPack(cursor, out);
        else
            stepped = cursor.Skip();
    }
    return stepped;
}

bool CAtlasXmlReader::ParseAtlasPack(CXMLSaxReader& cursor, std::vector<SAtlasDescriptorTexture>& out)
{
    for (;;)
    {
        if (cursor.Is(EType::ElementEnd, "AtlasPack", false))
        {
            cursor.Next();
            return true;
        }
        if (cursor.Is(EType::ElementStart, "AtlasTexture", false))
        {
            const std::string atlas = LowerAscii(GetXmlAttribute(cursor.GetCurrent(), "filename"));
            if (!cursor.Next() || !ParseAtlasTexture(cursor, atlas, out))
                return false;
            continue;
        }
        if (!cursor.Next())
            return false;
    }
}

bool CAtlasXmlReader::ParseAtlasTexture(CXMLSaxReader& cursor, const std::string& atlas,
                                        std::vector<SAtlasDescriptorTexture>& out)
{
    const std::string& fileName = cursor.GetParser()->GetStreamName();
    for (;;)
    {
        if (cursor.Is(EType::ElementEnd, "AtlasTexture", false))
        {
            cursor.Next();
            return true;
        }
        if (!cursor.Is(EType::ElementStart, "Texture", false))
        {
            if (!cursor.Skip())
                return false;
            continue;
        }
        ReadTexture(cursor.GetCurrent(), atlas, fileName, out);
        if (!cursor.Next() || !cursor.Is(EType::ElementEnd, "Texture", false))
            return false;
        cursor.Next();
    }
}

void CAtlasXmlReader::ReadTexture(const SXMLSaxElement& element, const std::string& atlas,
                                  const std::string& fileName, std::vector<SAtlasDescriptorTexture>& out)
{
    SAtlasDescriptorTexture texture;
    texture.m_Name = LowerAscii(GetXmlAttribute(element, "filename"));
    SAtlasPlacement placement;
    placement.m_AtlasWidth = ReadFloat(element, "atlas_width");
    placement.m_AtlasHeight = ReadFloat(element, "atlas_height");
    placement.m_Top = ReadFloat(element, "top");
    placement.m_Bottom = ReadFloat(element, "bottom");
    placement.m_Left = ReadFloat(element, "left");
    placement.m_Right = ReadFloat(element, "right");
    bool turned = false;
    placement.m_Turned = Util::TryParseBool(GetXmlAttribute(element, "flipped"), turned) && turned;

    if (const char* problem = CheckAtlasPlacement(placement))
    {
        OX_LOG_ERROR("ox::CAtlasXmlReader::ReadTexture", 1,
                     "Atlas description \"%s\": texture \"%s\" is left out: %s.", fileName.c_str(),
                     texture.m_Name.c_str(), problem);
        return;
    }
    SAtlasTextureEntry& entry = texture.m_Entry;
    entry.m_Atlas = atlas;
    entry.m_UnifiedWidth = ReadCount(element, "uni_width");
    entry.m_UnifiedHeight = ReadCount(element, "uni_height");
    PlaceAtlasTexture(placement, entry);
    out.push_back(std::move(texture));
}
} // namespace ox
