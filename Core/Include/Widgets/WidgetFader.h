#pragma once

// A widget's fade in or out, owned by the widget while it runs. It disables
// the widget for the fade, shows it for a fade-in and hides it at the end of
// a fade-out, then restores the enabled state (and a panel's alpha mode) and
// fires "OnFadeInFinished" or "OnFadeOutFinished".

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ox
{
class CWidget;

class CWidgetFader
{
public:
    // A time of 0.0001 s or less fades at the speed of 0.0001 s.
    CWidgetFader(CWidget& widget, float time, bool fadeIn);
    ~CWidgetFader();
    CWidgetFader(const CWidgetFader&) = delete;
    CWidgetFader& operator=(const CWidgetFader&) = delete;

    bool IsFadeIn() const { return m_FadeIn; }
    bool IsRunning() const { return m_Running; }
    // Alpha per second; negative for a fade-out.
    float GetSpeed() const { return m_Speed; }
    // Advances the alpha; ends the fade when it reaches its target.
    void Update(float deltaTime);
    // Completes the fade at once.
    void Finish();
    // Called after the end reaction.
    void AddFinishCallback(std::function<void()> callback);

private:
    void End();

    std::weak_ptr<CWidget> m_Widget;
    CWidget* m_WidgetRaw = nullptr;
    bool m_FadeIn = true;
    bool m_Running = true;
    bool m_WasEnabled = true;
    bool m_HasAlphaMode = false;
    int32_t m_SavedAlphaMode = 0;
    float m_Speed = 1.0f;
    std::vector<std::function<void()>> m_FinishCallbacks;
};
} // namespace ox
