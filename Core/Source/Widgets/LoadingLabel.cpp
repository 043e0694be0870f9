#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassFieldImpl.h"
#include "TextCodePoints.h"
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

void CLoadingLabel::OnLoad()
{
    CBaseLabel::OnLoad();
    SetCaption(m_PrefixText);
}

void CLoadingLabel::OnPropertyChange(const CClassField& field)
{
    CBaseLabel::OnPropertyChange(field);
    if (field.GetName() == "Prefix text")
        SetCaption(m_PrefixText);
}

void CLoadingLabel::Update(float deltaTime)
{
    CBaseLabel::Update(deltaTime);
    m_Elapsed += deltaTime;
    if (m_Elapsed <= m_TimeToChange)
        return;
    m_Elapsed = 0.0f;
    std::string progress;
    TranslateText(m_ProgressText, progress);
    // Grown by whole code points: a progress text such as "…" is several
    // bytes per character.
    if (m_Step == 0)
    {
        TranslateText(m_PrefixText, m_ShownText);
    }
    else
    {
        const size_t from = widgets::CodePointPrefixBytes(progress, m_Step - 1);
        const size_t to = widgets::CodePointPrefixBytes(progress, m_Step);
        m_ShownText.append(progress, from, to - from);
    }
    SetTranslatedCaption(m_ShownText);
    m_Step = m_Step >= widgets::CountCodePoints(progress) ? 0 : m_Step + 1;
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
