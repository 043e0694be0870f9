#pragma once

// A widget that shows a texture. Only its texture name is here so far.

#include "HierarchyAndObjects/BuildRoles.h"
#include "Widgets/Widget.h"

#include <string>

namespace ox
{
class CPanel : public CWidget, public IPanelRole
{
    OX_RTTI_CLASS(CPanel, CWidget)
public:
    const std::string& GetTextureName() const override { return m_TextureName; }
    void SetTextureName(const std::string& name) { m_TextureName = name; }

private:
    std::string m_TextureName;
};
} // namespace ox
