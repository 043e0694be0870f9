#pragma once

// Entry points the engine core hands out: opened parsers and node trees.

#include <memory>

namespace ox
{
class CXMLSaxParser;
class IStreamReader;
class IXMLNode;

// A parser opened on everything from the reader's position to its end; empty
// when opening fails (no reader, an empty stream, a failed read).
std::shared_ptr<CXMLSaxParser> CreateXMLSaxParser(const std::shared_ptr<IStreamReader>& reader);
// A new empty node.
std::shared_ptr<IXMLNode> CreateXMLNode();
// A node loaded from everything from the reader's position to its end; empty
// when loading fails.
std::shared_ptr<IXMLNode> LoadXMLNode(const std::shared_ptr<IStreamReader>& reader);
} // namespace ox
