#include "Widgets/Text.h"

#include "Interfaces/Resources/IGfxFont.h"
#include "RTTI/ClassFieldImpl.h"
#include "Widgets/TextWrap.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CText, "CText", 0)

bool CText::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CText, m_ParagraphSpacing, "", "Paragraph Spacing"));
    return true;
}

void CText::LayOutText(uint32_t* overflow, std::vector<uint32_t>* starts)
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    m_LineParagraphs.clear();
    const std::string text = GetLayoutText();
    std::vector<std::string> paragraphs;
    std::vector<uint32_t> paragraphStarts;
    SplitTextParagraphs(text, paragraphs, paragraphStarts);

    std::vector<std::string> lines;
    std::vector<uint32_t> ownStarts;
    std::vector<uint32_t>& lineStarts = starts ? *starts : ownStarts;
    lineStarts.clear();
    std::vector<std::string> wrapped;
    std::vector<uint32_t> wrappedStarts;
    for (size_t k = 0; k < paragraphs.size(); ++k)
    {
        WrapTextToWidth(paragraphs[k], CWidget::GetWidth(), font, IsAdjustLastLineWrap(), wrapped,
                        wrappedStarts);
        for (size_t i = 0; i < wrapped.size(); ++i)
        {
            lines.push_back(std::move(wrapped[i]));
            lineStarts.push_back(paragraphStarts[k] + wrappedStarts[i]);
            m_LineParagraphs.push_back(static_cast<int32_t>(k));
        }
    }
    const uint32_t rest = ClampParagraphs(lines, lineStarts, paragraphStarts);
    PassOverflow(text, rest);
    if (overflow)
        *overflow = rest;
    ShowLines(lines, lineStarts);
}

uint32_t CText::ClampParagraphs(std::vector<std::string>& lines, std::vector<uint32_t>& starts,
                                const std::vector<uint32_t>& paragraphStarts)
{
    if (!IsClampText())
        return 0xFFFFFFFFu;
    const auto step = static_cast<float>(static_cast<int32_t>(GetLineHeight() + GetLineSpacing() + 0.5f));
    if (!(step > 0.0f))
        return 0xFFFFFFFFu;
    const float height = CWidget::GetHeight();
    float used = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0 && m_LineParagraphs[i] != m_LineParagraphs[i - 1])
            used += m_ParagraphSpacing;
        used += step;
        if (!(used > height))
            continue;
        const int32_t paragraph = m_LineParagraphs[i];
        size_t first = i;
        while (first > 0 && m_LineParagraphs[first - 1] == paragraph)
            --first;
        lines.resize(first);
        starts.resize(first);
        m_LineParagraphs.resize(first);
        return paragraphStarts[static_cast<size_t>(paragraph)];
    }
    return 0xFFFFFFFFu;
}

float CText::GetLineOffsetY(uint32_t line)
{
    if (line >= GetLineCount())
        return 0.0f;
    if (!(GetLineHeight() > 0.0f))
        UpdateFontMetrics();
    // Whole pixels: each measure is rounded half up first.
    const auto round = [](float value) { return static_cast<int32_t>(value + 0.5f); };
    const int32_t lh = round(GetLineHeight());
    const int32_t ps = round(m_ParagraphSpacing);
    const int32_t height = round(CWidget::GetHeight());
    const int32_t step = round(GetLineSpacing()) + lh;
    const auto n = static_cast<int32_t>(GetLines().size());
    const auto i = static_cast<int32_t>(line);
    const int32_t last = m_LineParagraphs.empty() ? 0 : m_LineParagraphs.back();
    const int32_t p = line < m_LineParagraphs.size() ? m_LineParagraphs[line] : last;
    const int32_t free = height - (n > 0 ? lh : 0) - std::max(n - 1, 0) * step - ps * last;
    const int32_t top = step * i + ps * p;
    switch (GetVerticalAlign())
    {
    case EVerticalAlign::TOP:
        return static_cast<float>(top);
    case EVerticalAlign::CENTER:
        return static_cast<float>(top + free / 2);
    case EVerticalAlign::BOTTOM:
        return static_cast<float>(top + free);
    case EVerticalAlign::SPREAD:
        return i == 0 ? 0.0f : static_cast<float>(i * (height - lh) / (n - 1));
    default:
        return 0.0f;
    }
}

void CText::OnPropertyChange(const CClassField& field)
{
    CLabel::OnPropertyChange(field);
    if (field.GetName() == "Paragraph Spacing")
        SetPositionsNeeded();
}
} // namespace ox
