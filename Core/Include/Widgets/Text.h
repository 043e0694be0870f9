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

    // Wraps paragraph by paragraph; clamping never cuts a paragraph: one
    // that does not fit whole goes on to the next label.
    void LayOutText(uint32_t* overflow = nullptr, std::vector<uint32_t>* starts = nullptr) override;
    // Lines move down by the paragraph spacing of every paragraph before theirs.
    float GetLineOffsetY(uint32_t line) override;
    void OnPropertyChange(const CClassField& field) override;

private:
    // Cuts lines at the first paragraph that does not fit whole; the start
    // of that paragraph, 0xFFFFFFFF when all fit.
    uint32_t ClampParagraphs(std::vector<std::string>& lines, std::vector<uint32_t>& starts,
                             const std::vector<uint32_t>& paragraphStarts);

    float m_ParagraphSpacing = 0.0f;
    std::vector<int32_t> m_LineParagraphs;
};
} // namespace ox
