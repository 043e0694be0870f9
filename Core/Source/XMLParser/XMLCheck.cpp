#include "XMLParser/XMLCheck.h"

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Utilities/Utilities.h"
#include "XMLParser/XMLSaxElement.h"
#include "XMLParser/XMLSaxParser.h"

namespace ox
{
namespace
{
bool Fail(SXMLCheckResult& result, size_t position, const char* what)
{
    result.m_Position = position;
    result.m_What = what;
    return false;
}
} // namespace

bool CheckXMLText(std::string_view text, SXMLCheckResult& result)
{
    if (text.empty())
        return Fail(result, 0, "the document is empty");
    if (!Util::IsValidUtf8(text))
        return Fail(result, 0, "the document is not valid UTF-8");
    std::shared_ptr<IStream> copy =
        Util::CreateMemoryStream(text.data(), static_cast<uint32_t>(text.size()), false, true, "xml");
    CXMLSaxParser parser;
    if (!copy || !parser.Open(Util::CreateStreamReader(copy, false)))
        return Fail(result, 0, "the document cannot be read");
    SXMLSaxElement element;
    int depth = 0;
    int roots = 0;
    while (parser.NextElement(element))
    {
        if (element.Type == EXMLSaxElementType::ElementStart)
        {
            if (depth++ == 0 && ++roots > 1)
                return Fail(result, parser.GetPosition(), "a second root element");
        }
        // Text ends its element: the parser reads no end tag after it.
        else if (element.Type != EXMLSaxElementType::None && --depth < 0)
        {
            return Fail(result, parser.GetPosition(), "an end tag without an open element");
        }
    }
    if (parser.HasError())
        return Fail(result, parser.GetPosition(), "malformed XML");
    if (roots == 0)
        return Fail(result, text.size(), "no element");
    if (depth != 0)
        return Fail(result, text.size(), "an element is not closed");
    return true;
}
} // namespace ox
