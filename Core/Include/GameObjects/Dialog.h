#pragma once

// The base of every dialog: a panel that is shown out of its home dialog
// hierarchy into the "dialogs_scene" of the project hierarchy, stacked there,
// animated in and out with its show and hide effects, and closed as accepted
// or cancelled. Optional: a tinted full-screen background behind it, an exit
// widget, hover and click sounds and a one-time swap of its answer buttons on
// platforms whose convention puts them the other way round.

#include "HierarchyAndObjects/ObjectRoles.h"
#include "RTTI/ReferencePtr.h"
#include "Utilities/MathTypes.h"
#include "Widgets/Panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class CHierarchy;
class IDialogProjectRole;
class IGfxImage2D;

class CDialog : public CPanel, public IDialogRole
{
    OX_RTTI_CLASS(CDialog, CPanel)
public:
    // The states of the show and hide movement.
    enum EAnimState : int32_t
    {
        AnimNone = 0,
        AnimShowing = 1,
        AnimHiding = 2,
    };
    // The render group of a shown dialog and its children.
    static constexpr int32_t kDialogRenderGroup = 13;
    // The scene type of the dialogs scene.
    static constexpr int32_t kDialogsSceneType = 7;

    CDialog();
    ~CDialog() override;

    // ---- Showing and closing ---------------------------------------------------------------
    // Shows the dialog into the dialogs scene of its project's project
    // hierarchy; the destination passed in is replaced by that. A dialog of
    // no project is stacked on its own hierarchy's dialog host where it is.
    virtual void ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime);
    // Closes the dialog (and those above it) as cancelled or accepted.
    virtual void HideDialog(bool cancel, float fadeTime);
    // Whether the back command (Escape) may cancel the dialog.
    virtual bool CanBeCancelled() const { return true; }
    // Whether Enter accepts the dialog as it is (information dialogs).
    virtual bool CanAcceptWithEnter() const { return false; }
    virtual bool IsPermanentDialog() const { return m_PermanentDialog; }
    virtual bool IsPausingGame() const { return m_PausingGame; }
    // Gives the darkening background back to the dialog below when this one
    // closes.
    virtual void UpdateDialogsScene();
    virtual void OnAccept() {}
    virtual void OnCancel() {}
    virtual void OnDialogOpenStart();
    virtual void OnDialogOpened();
    virtual void OnDialogCloseStart();
    virtual void OnDialogClosed();
    // Click sound, then a cancelled close.
    virtual void OnExitClick();
    virtual void OnWidgetOver();
    // Swaps the answer buttons; nothing in the base.
    virtual bool ReverseButtons() { return false; }

    void SetPermanentDialog(bool permanent) { m_PermanentDialog = permanent; }
    bool IsTreatedAsFullScreen() const { return m_TreatAsFullScreen; }

    // ---- Screen background and buttons ---------------------------------------------------
    // Rebuilds the background for a changed window (the size passed in is not
    // used: the project's screen size is).
    void OnWindowChanged(const vec2i& size);
    void UpdateScreenBackground();
    const std::shared_ptr<IGfxImage2D>& GetBackgroundImage() const { return m_Background; }
    // Exchanges the two widgets' positions when they share a parent.
    static bool SwapButtonPositions(const std::shared_ptr<CWidget>& ok,
                                    const std::shared_ptr<CWidget>& cancel,
                                    const std::shared_ptr<CDialog>& dialog);
    bool SwapButtonPositions(const std::shared_ptr<CWidget>& ok, const std::shared_ptr<CWidget>& cancel);
    // The project's dialog of that class; logs "Failed to find dialog: %s!"
    // when there is none.
    std::shared_ptr<CDialog> FindDialogType(const std::string& className) const;

    // ---- Animation -------------------------------------------------------------------------
    // The easing curve of an interpolation number at progress t in 0..1.
    static float Ease(int32_t curve, float t);
    void InvokeShowAnim(float fade) override;
    void InvokeHideAnim(float fade) override;
    bool IsAnimating() const override;
    EAnimState GetAnimState() const { return m_AnimState; }
    std::shared_ptr<CHierarchy> GetHomeHierarchy() const { return m_HomeHierarchy; }
    void Accept() override;
    void Cancel() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const { return GetColor().a; }

    // ---- Inherited -------------------------------------------------------------------------
    void Update(float deltaTime) override;
    bool CanFastForward(float& time) override;
    void FastForward() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void Hide() override;
    void TransformColor() override;
    // The background takes the number before the dialog's own drawables, so
    // that it draws just below the dialog.
    void AssignRenderPriorities(bool changed) override;
    void OnFadeInFinished() override;
    void OnFadeOutFinished() override;
    std::shared_ptr<CClassField> GetNullObject(std::string_view name, std::string_view group,
                                               bool& replaceWhole) override;

protected:
    // The dialog's project as the dialogs see it: the owner of its hierarchy,
    // else that hierarchy's root; null outside a project.
    IDialogProjectRole* GetDialogProject() const;
    // Plays the named game sound when the name is not empty.
    static void PlayDialogSound(const std::string& name);
    void PlayClickSound() const { PlayDialogSound(m_WidgetClickSound); }
    // Connects the widget's "OnClick" to the function and its "OnMouseEnter"
    // to "OnWidgetOver" (unique connections).
    void WireButton(const std::shared_ptr<CWidget>& widget, const char* function, bool withOver = true);
    // The hierarchy the dialog is shown into: the project hierarchy, or the
    // dialog's own outside a project.
    std::shared_ptr<CHierarchy> GetDestination() const;

private:
    // Whether the home hierarchy's dialogs settings let dialogs overlap (true
    // without such settings).
    bool IsOverlapAllowed() const;
    // Fills the start values for the effect; false when no movement applies.
    bool ComputeEffectStart(int32_t type);
    void FastForwardAnim();
    void FinishAnim();
    void SetBackgroundVisible(bool visible);
    void ShowCoveredBackground();

    // Declared properties.
    bool m_TreatAsFullScreen = false;
    bool m_PermanentDialog = false;
    bool m_AllowReversedButtons = false;
    bool m_ScreenBackground = false;
    color m_ScreenBackgroundColor{0.0f, 0.0f, 0.0f, 200.0f / 255.0f};
    bool m_PausingGame = false;
    int32_t m_ShowEffectType = 0;
    int32_t m_ShowEffectInterpolation = 0;
    int32_t m_HideEffectType = 0;
    int32_t m_HideEffectInterpolation = 0;
    std::string m_WidgetOverSound;
    std::string m_WidgetClickSound;
    reference_ptr<CWidget> m_ExitWidget;
    reference_ptr<CHierarchyObject> m_BlurGenerator;
    bool m_ButtonsAlreadyReversed = false;

    // Run-time state.
    std::shared_ptr<CHierarchy> m_HomeHierarchy;
    std::shared_ptr<IGfxImage2D> m_Background;
    std::weak_ptr<CDialog> m_CoveredDialog;
    vec2 m_StartScale{1.0f, 1.0f};
    vec2 m_TargetScale{1.0f, 1.0f};
    vec2 m_StartPosition{0.0f, 0.0f};
    vec2 m_TargetPosition{0.0f, 0.0f};
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    EAnimState m_AnimState = AnimNone;
};
} // namespace ox
