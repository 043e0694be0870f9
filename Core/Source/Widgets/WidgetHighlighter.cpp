#include "Widgets/WidgetHighlighter.h"

#include "HierarchyAndObjects/BuildRoles.h"

#include <algorithm>
#include <cmath>

namespace ox
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
} // namespace

CWidgetHighlighter::CWidgetHighlighter(CWidget& widget, const SHighlightSettings& settings)
    : m_Widget(std::static_pointer_cast<CWidget>(widget.GetSelf())), m_Settings(settings)
{
    if (const auto* panel = dynamic_cast<const IPanelRole*>(&widget))
        m_TextureName = panel->GetTextureName();
    m_SavedScale = widget.GetScale();
    m_SavedRotation = widget.GetRotation();
}

CWidgetHighlighter::~CWidgetHighlighter()
{
    const std::shared_ptr<CWidget> widget = m_Widget.lock();
    if (widget && m_Settings.start)
    {
        widget->SetScale(m_SavedScale);
        widget->SetRotation(m_SavedRotation);
    }
}

void CWidgetHighlighter::BeginEnding()
{
    if (m_Ending)
        return;
    m_Ending = true;
    m_EndingElapsed = 0.0f;
}

float CWidgetHighlighter::GetEndTime() const
{
    if (!m_Ending)
        return kEndingTime;
    return std::max(kEndingTime - m_EndingElapsed, 0.0f);
}

void CWidgetHighlighter::Update(float deltaTime)
{
    m_Time += deltaTime;
    if (m_Ending)
        m_EndingElapsed += deltaTime;
    if (!m_Settings.start)
        return;
    const std::shared_ptr<CWidget> widget = m_Widget.lock();
    if (!widget)
        return;
    const float period = m_Settings.scaleTime > 0.0f ? m_Settings.scaleTime : 1.0f;
    const float phase = m_Time / period;
    const float pulse = std::sin(phase * kTwoPi * 0.5f);
    const float factor = 1.0f + (m_Settings.maxScale - 1.0f) * pulse * pulse;
    widget->SetScale(vec2{m_SavedScale.x * factor, m_SavedScale.y * factor});
    widget->SetRotation(m_SavedRotation + m_Settings.rotationAmplitude * std::sin(phase * kTwoPi));
}
} // namespace ox
