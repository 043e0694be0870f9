#pragma once

// The progress displays: a bar of three images, a pie, and a scenario that
// shows the progress.

#include "RTTI/ReferencePtr.h"
#include "Widgets/BaseProgressBar.h"

#include <memory>
#include <string>

namespace ox
{
class CScenario;
class IGfxCustom2D;
class IGfxImage2D;

// Background, bar and foreground images; the bar grows with the progress
// across or down the inside of the margins.
class CProgressBar : public CBaseProgressBar
{
    OX_RTTI_CLASS(CProgressBar, CBaseProgressBar)
public:
    const std::string& GetBackgroundSource() const { return m_BackgroundSource; }
    const std::string& GetBarSource() const { return m_BarSource; }
    const std::string& GetForegroundSource() const { return m_ForegroundSource; }
    const std::shared_ptr<IGfxImage2D>& GetBackgroundImage() const { return m_Background; }
    const std::shared_ptr<IGfxImage2D>& GetBarImage() const { return m_Bar; }
    const std::shared_ptr<IGfxImage2D>& GetForegroundImage() const { return m_Foreground; }

    // Makes the three images (background, foreground, bar) and the size 212 by 33.
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;
    // Lays the images out again when something they depend on changed.
    void Update(float deltaTime) override;
    // Background, bar, foreground: the foreground covers the bar.
    void AssignRenderPriorities(bool changed) override;

protected:
    void OnProgressChanged() override { m_GeometryDirty = true; }

private:
    void ApplyTextures();
    // A layer shows when it has a source and the widget is visible.
    void UpdateLayerVisibility();
    void UpdateGeometry();

    bool m_HorizontalMode = true;
    bool m_WrapBarUV = false;
    float m_TopMargin = 2.0f;
    float m_BottomMargin = 2.0f;
    float m_LeftMargin = 3.0f;
    float m_RightMargin = 3.0f;
    std::string m_BackgroundSource = "progress_background.png";
    std::string m_BarSource = "progress_bar.png";
    std::string m_ForegroundSource = "progress_foreground.png";
    std::shared_ptr<IGfxImage2D> m_Background;
    std::shared_ptr<IGfxImage2D> m_Foreground;
    std::shared_ptr<IGfxImage2D> m_Bar;
    bool m_GeometryDirty = true;
};

// A textured disc sector from the +x direction toward +y whose angle grows
// with the progress.
class CPieProgressBar : public CBaseProgressBar
{
    OX_RTTI_CLASS(CPieProgressBar, CBaseProgressBar)
public:
    static constexpr int kMinComplexity = 5;
    static constexpr int kMaxComplexity = 50;

    const std::shared_ptr<IGfxCustom2D>& GetPie() const { return m_Pie; }
    int GetComplexity() const { return m_Complexity; }

    // "Complexity" is kept within 5..50.
    void OnPropertyChange(const CClassField& field) override;
    // Builds the pie again when something it depends on changed.
    void Update(float deltaTime) override;

protected:
    void OnProgressChanged() override { m_GeometryDirty = true; }

private:
    void RebuildPie();

    std::string m_TextureName;
    int m_Complexity = 30;
    std::shared_ptr<IGfxCustom2D> m_Pie;
    bool m_GeometryDirty = true;
};

// Scrubs its target scenario: the progress is the point between its start
// and its end whose properties show.
class CProgressScenario : public CBaseProgressBar
{
    OX_RTTI_CLASS(CProgressScenario, CBaseProgressBar)
public:
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;

protected:
    void OnProgressChanged() override { ApplyToScenario(); }

private:
    void ApplyToScenario();

    reference_ptr<CScenario> m_TargetScenario;
};
} // namespace ox
