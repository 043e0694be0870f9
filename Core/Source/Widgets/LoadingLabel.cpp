#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "RTTI/ClassFieldImpl.h"
#include "Widgets/SimpleLabels.h"

#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CLoadingLabel, "CLoadingLabel", 0)

bool CLoadingLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLoadingLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_TimeToChange, "", "Time to change"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PrefixText, "", "Prefix text")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_ProgressText, "", "Progress text")) << FieldFlags{CFF_TEXT};
    return true;
}

CLoadingLabel::CLoadingLabel()
{
    m_Caption = m_PrefixText;
}

float CLoadingLabel::GetLineOffsetX(uint32_t line)
{
    if (line >= GetLineCount() || GetHorizontalAlign() == EHorizontalAlign::LEFT)
        return 0.0f;
    const std::shared_ptr<IGfxText2D>& drawable = GetLines()[line];
    const std::shared_ptr<IGfxFont> font = drawable->GetFont();
    const float w = font ? font->MeasureText(m_PrefixText, nullptr, nullptr) : drawable->GetTextWidth();
    const float free = CWidget::GetWidth() - w;
    if (GetHorizontalAlign() == EHorizontalAlign::RIGHT)
        return free;
    return std::trunc(free * 0.5f);
}
} // namespace ox
