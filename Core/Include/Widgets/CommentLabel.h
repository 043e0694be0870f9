#pragma once

// A label for comments in the editor, which remembers its default font and
// colour.

#include "Widgets/Label.h"

#include <string>

namespace ox
{
class CCommentLabel : public CLabel
{
    OX_RTTI_CLASS(CCommentLabel, CLabel)
public:
    // Also remembers the font and colour it was loaded with.
    void OnLoad() override;
    const std::string& GetDefaultFont() const { return m_DefaultFont; }
    const color& GetDefaultColor() const { return m_DefaultColor; }

private:
    std::string m_DefaultFont;
    color m_DefaultColor{0.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace ox
