#pragma once
// Attribute reading and writing shared by the sound tree's loaders: an absent
// attribute keeps the default, a present one is parsed (text that does not
// parse gives 0 or false).
#include "RTTI/ValueText.h"
#include "XMLParser/IXMLNode.h"
#include <cstring>
#include <string>

namespace ox::SoundXml
{
inline float Float(const IXMLNode& node, const char* name, float fallback)
{
    if (!node.HasAttribute(name))
        return fallback;
    const char* text = node.GetAttribute(name);
    return StringToFloat(text, std::strlen(text));
}

inline int Int(const IXMLNode& node, const char* name, int fallback)
{
    if (!node.HasAttribute(name))
        return fallback;
    const char* text = node.GetAttribute(name);
    return StringToInt(text, std::strlen(text));
}

inline bool Bool(const IXMLNode& node, const char* name, bool fallback)
{
    if (!node.HasAttribute(name))
        return fallback;
    const char* text = node.GetAttribute(name);
    bool value = false;
    return StringToBool(text, std::strlen(text), value) && value;
}

inline void Put(IXMLNode& node, const char* name, float value)
{
    node.SetAttribute(name, FloatToString(value));
}

inline void Put(IXMLNode& node, const char* name, int value)
{
    node.SetAttribute(name, std::to_string(value));
}

inline void Put(IXMLNode& node, const char* name, bool value)
{
    node.SetAttribute(name, BoolToString(value));
}
} // namespace ox::SoundXml
