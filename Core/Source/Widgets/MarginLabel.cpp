#include "Interfaces/Resources/IGfxFont.h"
#include "RTTI/MemberHandle.h"
#include "WidgetDeclare.h"
#include "Widgets/SimpleLabels.h"
#include "Widgets/TextWrap.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CMarginLabel, "CMarginLabel", 0)

namespace
{
MemberHandle s_MarginHandle;
// The share of the margin given up by each layout whose lines did not fit.
constexpr float kMarginStep = 0.2f;
} // namespace

bool CMarginLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMarginLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_Caption, "", "Caption")) << FieldFlags{CFF_TEXT};
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Translate text", TranslateTextFlag)
        << FieldFlags{CFF_HIDDEN};
    s_MarginHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Margin, "", "Margin")));
    return true;
}

bool CMarginLabel::LinesOverflow(size_t count) const
{
    const auto n = static_cast<float>(count);
    return (n - 1.0f) * GetLineSpacing() + n * GetLineHeight() > CWidget::GetHeight();
}

void CMarginLabel::LayOutText(uint32_t* overflow, std::vector<uint32_t>* starts)
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    // The own caption: text overflowing from another label is not shown.
    std::string text = m_Caption;
    if (IsTranslated())
        TranslateText(m_Caption, text);
    text = ReplaceEscapedLineFeeds(std::move(text));

    const float width = CWidget::GetWidth();
    float wrapWidth = width;
    if (m_Margin >= 0.0f && m_Margin <= 0.5f)
    {
        if (!GetLines().empty() && LinesOverflow(GetLines().size()))
        {
            // Floored at 0: then the whole width is used and the layout ends.
            m_LayoutScale = m_LayoutScale - kMarginStep;
            if (m_LayoutScale < kMarginStep * 0.5f)
                m_LayoutScale = 0.0f;
        }
        wrapWidth = width - width * m_Margin * m_LayoutScale;
    }
    const bool nothingToGiveUp = !(wrapWidth < width);

    std::vector<std::string> lines;
    std::vector<uint32_t> ownStarts;
    std::vector<uint32_t>& lineStarts = starts ? *starts : ownStarts;
    WrapTextToWidth(text, wrapWidth, font, IsAdjustLastLineWrap(), lines, lineStarts);
    const uint32_t rest = ClampLines(lines, lineStarts);
    if (overflow)
        *overflow = rest;
    if (!ShowLines(lines, lineStarts))
        return;
    if (!LinesOverflow(lines.size()) || nothingToGiveUp)
    {
        m_LayoutScale = 1.0f;
        return;
    }
    SetLayoutNeeded(true); // again next update, with less margin
}

void CMarginLabel::OnPropertyChange(const CClassField& field)
{
    ReactToCaptionChange(field);
    if (!s_MarginHandle.Refers(field))
        return;
    InvalidateLayout();
    // Not a number becomes 0 as well.
    const float kept = m_Margin > 0.5f ? 0.5f : (m_Margin >= 0.0f ? m_Margin : 0.0f);
    if (kept != m_Margin)
    {
        m_Margin = kept;
        NotifyFieldChanged(s_MarginHandle.Get());
    }
}
} // namespace ox
