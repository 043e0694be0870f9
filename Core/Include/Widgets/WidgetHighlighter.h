#pragma once

// A widget's highlight, owned by the widget while it runs: it remembers the
// texture it was made for, the widgets it highlights besides its own, and,
// with the transform animation, pulses the widget's scale and swings its
// rotation, restoring both when it is destroyed.

#include "Utilities/MathTypes.h"
#include "Widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CWidgetHighlighter
{
public:
    CWidgetHighlighter(CWidget& widget, const SHighlightSettings& settings);
    ~CWidgetHighlighter();
    CWidgetHighlighter(const CWidgetHighlighter&) = delete;
    CWidgetHighlighter& operator=(const CWidgetHighlighter&) = delete;

    const SHighlightSettings& GetSettings() const { return m_Settings; }
    // Made for this texture name.
    bool IsValidFor(const std::string& textureName) const { return textureName == m_TextureName; }
    const std::string& GetTextureName() const { return m_TextureName; }
    // Starts the scale pulse again and leaves a begun ending.
    void RestartPulse()
    {
        m_Time = 0.0f;
        m_Ending = false;
    }
    void Update(float deltaTime);
    // Switches to the ending phase, which lasts kEndingTime seconds.
    void BeginEnding();
    bool IsEnding() const { return m_Ending; }
    // Seconds the ending still takes: the whole ending time before it began.
    float GetEndTime() const;
    void ClearHighlighted() { m_Highlighted.clear(); }

    static constexpr float kEndingTime = 0.25f;
    void AddHighlighted(const std::shared_ptr<CWidget>& widget) { m_Highlighted.push_back(widget); }
    const std::vector<std::weak_ptr<CWidget>>& GetHighlighted() const { return m_Highlighted; }

private:
    std::weak_ptr<CWidget> m_Widget;
    SHighlightSettings m_Settings;
    std::string m_TextureName;
    std::vector<std::weak_ptr<CWidget>> m_Highlighted;
    float m_Time = 0.0f;
    bool m_Ending = false;
    float m_EndingElapsed = 0.0f;
    vec2 m_SavedScale{1.0f, 1.0f};
    float m_SavedRotation = 0.0f;
};
} // namespace ox
