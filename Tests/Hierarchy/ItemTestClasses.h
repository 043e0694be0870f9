#pragma once

// The hidden-object item classes as the game content declares them (names
// and groups of the properties that reports read by name). The tests of the
// hierarchy and of the resource information share them; the real classes
// live in modules above both. The inventory item is the game objects' own.

#include "GameObjects/Item.h"
#include "HierarchyAndObjects/HierarchyObject.h"

#include <string>

namespace ox
{
class CHOItem : public CHierarchyObject
{
    OX_RTTI_CLASS(CHOItem, CHierarchyObject)
public:
    std::string m_Name;
    std::string m_Texture;
};

class CItemV2Def : public CHierarchyObject
{
    OX_RTTI_CLASS(CItemV2Def, CHierarchyObject)
public:
    std::string m_Name;
    std::string m_Texture;
};
} // namespace ox
