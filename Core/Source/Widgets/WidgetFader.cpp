#include "Widgets/WidgetFader.h"

#include "Widgets/Panel.h"
#include "Widgets/Widget.h"

#include <algorithm>

namespace ox
{
namespace
{
constexpr float kShortestFade = 0.0001f;
} // namespace

CWidgetFader::CWidgetFader(CWidget& widget, float time, bool fadeIn)
    : m_Widget(std::static_pointer_cast<CWidget>(widget.GetSelf())), m_WidgetRaw(&widget), m_FadeIn(fadeIn)
{
    if (fadeIn && !widget.IsVisible())
        widget.SetAlpha(0.0f);
    const float alpha = widget.GetColor().a;
    const float distance = fadeIn ? 1.0f - alpha : alpha;
    const float duration = std::max(time, kShortestFade);
    m_Speed = distance > 0.0f ? distance / duration : 1.0f;
    if (!fadeIn)
        m_Speed = -m_Speed;
    m_WasEnabled = widget.IsEnabled();
    widget.SetEnabled(false);
    if (auto* panel = dynamic_cast<CPanel*>(&widget))
    {
        m_HasAlphaMode = true;
        m_SavedAlphaMode = panel->GetAlphaMode();
        if (m_SavedAlphaMode == EGfxAlphaMode::OPAQUE)
            panel->SetAlphaMode(EGfxAlphaMode::DEFAULT);
    }
    if (fadeIn)
        widget.Show();
}

CWidgetFader::~CWidgetFader() = default;

void CWidgetFader::Update(float deltaTime)
{
    if (!m_Running)
        return;
    CWidget& widget = *m_WidgetRaw;
    const float alpha = std::clamp(widget.GetColor().a + m_Speed * deltaTime, 0.0f, 1.0f);
    widget.SetAlpha(alpha);
    if ((m_FadeIn && alpha >= 1.0f) || (!m_FadeIn && alpha <= 0.0f))
        End();
}

void CWidgetFader::Finish()
{
    if (!m_Running)
        return;
    m_WidgetRaw->SetAlpha(m_FadeIn ? 1.0f : 0.0f);
    End();
}

void CWidgetFader::AddFinishCallback(std::function<void()> callback)
{
    m_FinishCallbacks.push_back(std::move(callback));
}

void CWidgetFader::End()
{
    m_Running = false;
    CWidget& widget = *m_WidgetRaw;
    // Keeps the widget alive through its end reaction.
    const std::shared_ptr<CWidget> keep = m_Widget.lock();
    if (!m_FadeIn)
        widget.Hide();
    if (m_HasAlphaMode)
        static_cast<CPanel&>(widget).SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_SavedAlphaMode));
    widget.SetEnabled(m_WasEnabled);
    // The widget's reaction fires its trigger.
    if (m_FadeIn)
        widget.OnFadeInFinished();
    else
        widget.OnFadeOutFinished();
    const std::vector<std::function<void()>> callbacks = std::move(m_FinishCallbacks);
    for (const std::function<void()>& callback : callbacks)
        if (callback)
            callback();
}
} // namespace ox
