#pragma once

// The collectable inventory item. Until the item model is built it holds only
// what the engine reads of it by name: the developer cheats find items by this
// class, and the content reports gather its names and picture.

#include "Widgets/Widget.h"

#include <string>

namespace ox
{
class CItem : public CWidget
{
    OX_RTTI_CLASS(CItem, CWidget)
public:
    std::string m_Name;
    std::string m_MultipleName;
    std::string m_Texture;
};
} // namespace ox
