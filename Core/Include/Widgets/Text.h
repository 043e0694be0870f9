#pragma once

// A label of paragraphs with extra spacing between them.

#include "Widgets/Label.h"

#include <cstdint>
#include <vector>

namespace ox
{
class CText : public CLabel
{
    OX_RTTI_CLASS(CText, CLabel)
public:
    float GetParagraphSpacing() const { return m_ParagraphSpacing; }
    // The paragraph of each line of the last layout.
    const std::vector<int32_t>& GetLineParagraphs() const { return m_LineParagraphs; }

    // Lines move down by the paragraph spacing of every paragraph before theirs.
    float GetLineOffsetY(uint32_t line) override;

private:
    float m_ParagraphSpacing = 0.0f;
    std::vector<int32_t> m_LineParagraphs;
};
} // namespace ox
