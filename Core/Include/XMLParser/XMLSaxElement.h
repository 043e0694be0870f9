#pragma once

// One event of the XML SAX parser. Name and Text point into the parser's
// document buffer and live as long as the parser.

#include "XMLParser/XMLAttributes.h"

namespace ox
{
enum class EXMLSaxElementType : uint8_t
{
    None = 0,
    ElementStart = 1,
    ElementEnd = 2,
    Text = 3,
};

struct SXMLSaxElement
{
    const char* Name = nullptr;
    const char* Text = nullptr;
    CXMLAttributes Attributes;
    EXMLSaxElementType Type = EXMLSaxElementType::None;

    void Reset()
    {
        Name = nullptr;
        Text = nullptr;
        Attributes.Clear();
        Type = EXMLSaxElementType::None;
    }
};
} // namespace ox
