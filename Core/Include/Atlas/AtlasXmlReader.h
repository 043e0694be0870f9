#pragma once

// The XML atlas description ("atlas.xml"), the fallback when no binary
// descriptor is found:
//
//   <AtlasData>
//     <AtlasPack>
//       <AtlasTexture filename="atlas0.png">
//         <Texture filename="a.png" atlas_width="1024" atlas_height="1024"
//                  left="0" right="100" top="0" bottom="40" flipped="false"
//                  uni_width="100" uni_height="40"/>
//
// Names are exact and case-sensitive; file names are lower-cased when read. A
// missing or unreadable number reads as 0 and a missing flag as false. Other
// elements are skipped. A Texture element must be empty: one with content
// ends the reading of the file (what was read before it is kept).

#include "Atlas/AtlasDescriptorReader.h"

#include <memory>
#include <vector>

namespace ox
{
class CXMLSaxParser;
class CXMLSaxReader;
struct SXMLSaxElement;

class CAtlasXmlReader
{
public:
    // Appends the textures of the document to out, in document order. False
    // when the document ended early or was malformed; out keeps what was read.
    static bool Read(const std::shared_ptr<CXMLSaxParser>& parser, std::vector<SAtlasDescriptorTexture>& out);

private:
    static bool ParseAtlasPack(CXMLSaxReader& cursor, std::vector<SAtlasDescriptorTexture>& out);
    static bool ParseAtlasTexture(CXMLSaxReader& cursor, const std::string& atlas,
                                  std::vector<SAtlasDescriptorTexture>& out);
    static void ReadTexture(const SXMLSaxElement& element, const std::string& atlas,
                            const std::string& fileName, std::vector<SAtlasDescriptorTexture>& out);
};
} // namespace ox
