#include "Widgets/Text.h"

#include "RTTI/ClassFieldImpl.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CText, "CText", 0)

bool CText::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CText, m_ParagraphSpacing, "", "Paragraph Spacing"));
    return true;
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
} // namespace ox
