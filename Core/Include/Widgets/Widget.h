#pragma once

// The base of every user-interface element and interactive 2-D object: the
// pointer and game-pad input entries (each runs the overridable operation,
// then the trigger, then the script event of its name), the point tests with
// the active-area margin and the hit map, fading in and out, the highlighter,
// and the adjustments made after loading.

#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "Input/GestureTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IGfxImage2D;
class CClassField;
class CHighlightComponent;
class CHitmapImage;
class CTriggerDef;
class CWidgetFader;
class CWidgetHighlighter;

// Click kinds of the click entry.
namespace EClickType
{
enum TYPE : int32_t
{
    LEFT = 0,
    RIGHT = 1,
    MIDDLE = 2,
    TOUCH = 3,
};
} // namespace EClickType

// What a highlighter runs with; also the layout of the highlight component's
// values.
struct SHighlightSettings
{
    float glowIntensity = 0.9f;
    // The transform animation: the highlighter pulses the scale and swings
    // the rotation, and restores both at the end.
    bool start = false;
    bool blinks = true;
    float red = 0.75f;
    float green = 0.66f;
    float blue = 0.008f;
    float rotationAmplitude = 0.01f;
    float scaleTime = 0.2f;
    float maxScale = 1.4f;
    bool drawIcon = true;
};

class CWidget : public CHierarchyObject2D, public IWidgetRole
{
    OX_RTTI_CLASS(CWidget, CHierarchyObject2D)
public:
    // Bits of the flags word.
    enum : uint32_t
    {
        EnabledFlag = 0x8,
        NoInputFlag = 0x10,
        FitWidescreenFlag = 0x800000,
    };

    CWidget();
    ~CWidget() override;

    // ---- State -----------------------------------------------------------------
    bool IsEnabled() const override;
    bool IsInputEnabled() const override;
    // Both report the field change and fire "OnAccessChanged" when the state
    // changes, then refresh the widget.
    void SetEnabled(bool enabled);
    void SetNoInput(bool noInput);
    bool IsFitWidescreen() const { return (m_BoolFields & FitWidescreenFlag) != 0; }
    // Called after the enabled or no-input state or the visibility changed.
    virtual void RefreshState() {}

    bool GetNoInput() const { return !IsInputEnabled(); }
    const vec2& GetActiveAreaOffset() const { return m_ActiveAreaOffset; }
    // Reports the field change only when the value differs.
    virtual void SetActiveAreaOffset(const vec2& offset);
    const std::string& GetHitmapFileName() const { return m_HitmapFile; }
    // Plain assignment: the loaded hit map stays until something drops it.
    void SetHitmapFileName(const std::string& file);

    // ---- Point tests -------------------------------------------------------------
    // The world point lies strictly inside the rectangle widened by the
    // margin; a margin of at most 0.1 on both axes (or forceHitmap) lets the
    // hit map decide.
    bool HitTest(const vec2& point, const vec2& margin, bool forceHitmap);
    using CHierarchyObject2D::HitTest;
    // HitTest with "Active Area Offset", the hit map not forced.
    virtual bool IsPointInActiveArea(const vec2& point);
    // The picking test: a widget without input in a running game hits
    // everywhere; otherwise IsPointInActiveArea.
    bool ContainsWorldPoint(const vec2& point) override;
    // Loads "Hitmap file" through the hit-map cache; no hit map when the file
    // is missing or unusable.
    void LoadHitmap();
    // Samples the widget's area on a 5 by 5, then a 7 by 7 grid and asks the
    // hierarchy which widget is on top at each sample: true as soon as one
    // sample shows this widget. hitRatio is visible / (visible + covered),
    // 0 when no sample was counted.
    virtual bool IsClickable(float& hitRatio);
    // The two samplers of IsClickable; the counters add up across calls.
    void CountVisibleSamplesByHitmap(int32_t n, int32_t& visible, int32_t& covered);
    void CountVisibleSamplesInArea(int32_t n, int32_t& visible, int32_t& covered);
    // The offset that dragging code adds to pointer positions.
    virtual void GetPointerOffset(vec2& offset);

    // ---- Fades and highlight --------------------------------------------------------
    virtual void FadeIn(float time);
    virtual void FadeOut(float time);
    // A fader exists and runs.
    bool IsFading() const;
    CWidgetFader* GetFader() const { return m_fader.get(); }
    // Finishes a running fade at once (its end steps run) and drops the fader.
    void CompleteFade();
    // Drops the fader without finishing it.
    void DeleteFader();
    virtual void StartHighlighter(bool transformAnimation);
    virtual void StartHighlighter(const SHighlightSettings& settings);
    // Stops the highlighters of the linked widgets first; immediately ends the
    // highlight now, otherwise lets it run its ending and ends it by the
    // "EndingHighlighter" timer.
    void StopHighlighter(bool immediately);
    virtual void HighlighterEnded();
    bool IsHighlighted() const { return m_Highlighter != nullptr; }
    // Seconds the highlighter's ending still takes; 0 without a highlighter.
    float GetHighlighterEndTime() const;
    CWidgetHighlighter* GetHighlighter() const { return m_Highlighter.get(); }
    // The first highlight component of "WidgetComponents"; empty when none.
    std::shared_ptr<CHighlightComponent> GetHighlightComponent() const;
    // The values the last highlighter was started with.
    const SHighlightSettings& GetHighlightSettings() const { return m_Highlight; }
    // Fire "OnFadeInFinished" / "OnFadeOutFinished"; overrides call the base.
    virtual void OnFadeInFinished();
    virtual void OnFadeOutFinished();

    // ---- Input kinds ------------------------------------------------------------------
    // Adds the gesture kinds the widget takes (the base takes Tap).
    virtual void GetGestureTypes(CGestureTypeSet& types) const;
    // Game-pad commands: the numbers the widget takes, the handling of one
    // (true when handled) and its context text of a kind; none in the base.
    virtual void GetGamepadCommands(std::vector<int32_t>&) const {}
    virtual bool HandleGamepadCommand(int32_t) { return false; }
    virtual void GetContextText(int32_t, std::string&) const {}
    // Bit 0 turns the fast grab off.
    virtual int32_t GetInputOptions() const { return 0; }
    // On touch devices the widget is picked up and dropped by taps.
    virtual bool IsGrabbedByTap() const { return false; }

    // ---- Pointer entries (derived classes call the base) ------------------------------
    virtual void MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position);
    virtual void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position);
    // IWidgetRole: the mouse-leave entry without a next widget.
    void MouseLeave() override;
    virtual void MouseMoveOver(const vec2& position);
    // Buttons are key codes: 1 left, 2 right, 3 middle.
    virtual void MouseButtonDown(int32_t button, const vec2& position);
    virtual void MouseButtonUp(int32_t button, const vec2& position);
    // EClickType; other values raise only the script event "OnClick".
    virtual void Click(int32_t type, const vec2& position);
    virtual void HandleMouseWheel(float delta, uint32_t value);
    // Raise "SEV_OnMouseEnter" / "SEV_OnMouseLeave"; true when a script handled it.
    bool CallMouseEnterEvent(const std::shared_ptr<CWidget>& widget, const vec2& position);
    bool CallMouseLeaveEvent(const std::shared_ptr<CWidget>& widget, const vec2& position);

    // ---- Overridable gesture operations ----------------------------------------------
    virtual void DragStart(SDragGestureEventInfo&) {}
    // Moves the widget so that it keeps its offset to the pointer.
    virtual void DragUpdate(SDragGestureEventInfo& drag);
    virtual void DragEnd(SDragGestureEventInfo& drag);
    virtual void DragCancel(SDragGestureEventInfo&) {}
    virtual void GrabStart(SGrabGestureEventInfo&) {}
    virtual void GrabUpdate(SGrabGestureEventInfo& grab);
    virtual void GrabEnd(SGrabGestureEventInfo& grab);
    virtual void GrabCancel(SGrabGestureEventInfo&) {}
    virtual void RotateStart(SRotationGestureEventInfo&) {}
    virtual void RotateUpdate(SRotationGestureEventInfo& rotation);
    virtual void RotateEnd(SRotationGestureEventInfo&) {}
    virtual void RotateCancel(SRotationGestureEventInfo&) {}
    virtual void ZoomStart(SPinchGestureEventInfo&) {}
    virtual void ZoomUpdate(SPinchGestureEventInfo& pinch);
    virtual void ZoomEnd(SPinchGestureEventInfo&) {}
    virtual void ZoomCancel(SPinchGestureEventInfo&) {}
    // A gesture entry given no record passes null.
    virtual void GestureStart(SGestureEventInfo*) {}
    virtual void GestureUpdate(SGestureEventInfo*) {}
    virtual void GestureEnd(SGestureEventInfo*) {}
    virtual void GestureCancel(SGestureEventInfo*) {}
    virtual void GestureRecognized(SGestureEventInfo*) {}

    // ---- Gesture entries: the overridable, then the trigger or the script event ----
    void HandleDragStart(SDragGestureEventInfo& drag);
    void HandleDragUpdate(SDragGestureEventInfo& drag);
    void HandleDragEnd(SDragGestureEventInfo& drag);
    void HandleDragCancel(SDragGestureEventInfo& drag);
    void HandleGrabStart(SGrabGestureEventInfo& grab);
    void HandleGrabUpdate(SGrabGestureEventInfo& grab);
    void HandleGrabEnd(SGrabGestureEventInfo& grab);
    void HandleGrabCancel(SGrabGestureEventInfo& grab);
    void HandleRotateStart(SRotationGestureEventInfo& rotation);
    void HandleRotateUpdate(SRotationGestureEventInfo& rotation);
    void HandleRotateEnd(SRotationGestureEventInfo& rotation);
    void HandleRotateCancel(SRotationGestureEventInfo& rotation);
    void HandleZoomStart(SPinchGestureEventInfo& pinch);
    void HandleZoomUpdate(SPinchGestureEventInfo& pinch);
    void HandleZoomEnd(SPinchGestureEventInfo& pinch);
    void HandleZoomCancel(SPinchGestureEventInfo& pinch);
    void HandleGestureStart(SGestureEventInfo* gesture);
    void HandleGestureUpdate(SGestureEventInfo* gesture);
    void HandleGestureEnd(SGestureEventInfo* gesture);
    void HandleGestureCancel(SGestureEventInfo* gesture);
    void HandleGestureRecognized(SGestureEventInfo* gesture);

    // ---- Game-pad entries: raise the script event of the same name ---------------------
    virtual void HandleGamepadCursorEnter(int32_t pad, const vec2& position);
    virtual void HandleGamepadCursorLeave(int32_t pad, const vec2& position);
    virtual void HandleGamepadButtonDown(int32_t pad, const vec2& position, int32_t button, bool handled);
    virtual void HandleGamepadButtonUp(int32_t pad, const vec2& position, int32_t button, bool handled);
    virtual void HandleGamepadTriggerChange(int32_t pad, const vec2& position, int32_t trigger, float value);
    virtual void HandleGamepadThumbstickChange(int32_t pad, const vec2& position, int32_t stick,
                                               const vec2& value);

    // Something is dragged or grabbed over this widget.
    virtual void OnDraggedOverEnter(const std::shared_ptr<CWidget>&, SDragGestureEventInfo&) {}
    virtual void OnDraggedOverMove(const std::shared_ptr<CWidget>&, SDragGestureEventInfo&) {}
    virtual void OnDraggedOverLeave(const std::shared_ptr<CWidget>&, SDragGestureEventInfo&) {}
    virtual void OnDraggedOverDrop(const std::shared_ptr<CWidget>&, SDragGestureEventInfo&) {}
    virtual void OnGrabbedOverEnter(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo&) {}
    virtual void OnGrabbedOverMove(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo&) {}
    virtual void OnGrabbedOverLeave(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo&) {}
    virtual void OnGrabbedOverDrop(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo&) {}

    // ---- Small operations ------------------------------------------------------------
    // Half the growth each side needs so the widget covers size centimetres
    // on the screen, in local space.
    vec2 GetTouchAreaExtension(float size);
    vec2 GetTouchAreaExtensionForDpi(float size, float dpi);

    // ---- Inherited ---------------------------------------------------------------------
    void Update(float deltaTime) override;
    void OnLoad() override;
    void LoadResources() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;
    bool CanFastForward(float& time) override;
    void FastForward() override;
    void log(const char* text) override;

    // The per-frame fade and highlight step (the widget's and the panel's Update).
    void UpdateFaderAndHighlighter(float deltaTime);

protected:
    // Keeps an image drawable while its texture name is set: makes it when
    // there is none, removes it for an empty name. True when the widget then
    // has the image.
    bool KeepImageForTexture(std::shared_ptr<IGfxImage2D>& image, const std::string& texture);
    // Fires the trigger "OnClick" with the position when the class declares
    // it with that argument.
    void FireClickTrigger(const vec2& position);
    // Declares a flag field over bits of the flags word.
    static std::shared_ptr<CClassField> AddFlagField(const std::shared_ptr<CClassTypeInfo>& type,
                                                     const char* name, uint32_t mask);
    // Appends " Position" and then " Pivot" for coordinates that are not
    // whole numbers (the editor check); true when either was appended.
    bool AppendNonIntegerPlacement(std::string& text) const;

private:
    // The mouse-button entries: triggers holds the general trigger, then
    // those of buttons 1 to 3.
    void MouseButtonEntry(const char* const (&triggers)[4], bool down, int32_t button, const vec2& position);

    std::shared_ptr<CHitmapImage> m_HitMap;
    bool m_HitMapTried = false;
    std::string m_HitmapFile;
    vec2 m_ActiveAreaOffset{0.0f, 0.0f};
    std::unique_ptr<CWidgetFader> m_fader;
    std::unique_ptr<CWidgetHighlighter> m_Highlighter;
    SHighlightSettings m_Highlight;
};
} // namespace ox
