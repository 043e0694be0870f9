#include "XMLParser/XMLFactories.h"

#include "XMLParser/XMLNodeEx.h"
#include "XMLParser/XMLSaxParser.h"

namespace ox
{
std::shared_ptr<CXMLSaxParser> CreateXMLSaxParser(const std::shared_ptr<IStreamReader>& reader)
{
    auto parser = std::make_shared<CXMLSaxParser>();
    if (!parser->Open(reader, 0))
        return nullptr;
    return parser;
}

std::shared_ptr<IXMLNode> CreateXMLNode()
{
    return CXMLNodeEx::Create();
}

std::shared_ptr<IXMLNode> LoadXMLNode(const std::shared_ptr<IStreamReader>& reader)
{
    auto node = CXMLNodeEx::Create();
    if (!node->LoadXMLFile(reader, 0))
        return nullptr;
    return node;
}
} // namespace ox
