#pragma once

// The progress displays: a bar of three images, a pie, and a scenario that
// shows the progress.

#include "RTTI/ReferencePtr.h"
#include "Widgets/BaseProgressBar.h"

#include <string>

namespace ox
{
class CScenario;

class CProgressBar : public CBaseProgressBar
{
    OX_RTTI_CLASS(CProgressBar, CBaseProgressBar)
public:
    const std::string& GetBackgroundSource() const { return m_BackgroundSource; }
    const std::string& GetBarSource() const { return m_BarSource; }
    const std::string& GetForegroundSource() const { return m_ForegroundSource; }

private:
    bool m_HorizontalMode = true;
    bool m_WrapBarUV = false;
    float m_TopMargin = 2.0f;
    float m_BottomMargin = 2.0f;
    float m_LeftMargin = 3.0f;
    float m_RightMargin = 3.0f;
    std::string m_BackgroundSource = "progress_background.png";
    std::string m_BarSource = "progress_bar.png";
    std::string m_ForegroundSource = "progress_foreground.png";
};

class CPieProgressBar : public CBaseProgressBar
{
    OX_RTTI_CLASS(CPieProgressBar, CBaseProgressBar)
private:
    std::string m_TextureName;
    int m_Complexity = 30;
};

class CProgressScenario : public CBaseProgressBar
{
    OX_RTTI_CLASS(CProgressScenario, CBaseProgressBar)
private:
    reference_ptr<CScenario> m_TargetScenario;
};
} // namespace ox
