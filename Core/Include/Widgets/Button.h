#pragma once

// A push button: up to three state images (up, over, down) and a caption,
// drawn as drawables of the widget. It keeps a pressed look while a press is
// held over it, plays the mechanics sounds "Button_Over" and "Button_Click"
// when asked to, shows its cursor while the pointer is over it, and takes
// touch presses and the game-pad commands 1, 2, 3 and 12. The click itself is
// the widget's.

#include "Widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IGfxImage2D;
class IGfxText2D;

class CButton : public CWidget
{
    OX_RTTI_CLASS(CButton, CWidget)
public:
    // Bits of the bool-fields word.
    enum : uint32_t
    {
        PlaysMechanicsSoundsFlag = 0x800,
        PressedFlag = 0x1000,
    };
    // Cursor layers of the "Cursor" name: inside a dialog and elsewhere.
    static constexpr int32_t kCursorLevel = 3;
    static constexpr int32_t kDialogCursorLevel = 18;
    // Frames of forced pressed look after a touch press and game-pad command 12.
    static constexpr uint8_t kTouchPressFrames = 2;
    static constexpr uint8_t kGamepadPressFrames = 15;

    CButton();
    ~CButton() override;

    // Writes "Caption" as an editor change would, so the drawn text follows.
    virtual void SetCaption(const std::string& text);
    // The caption as stored (untranslated).
    virtual const std::string& GetCaption() const { return m_Caption; }
    // Shows the state image for hovered, "Pressed" and the press frames; the
    // caption follows the widget's visibility.
    void RefreshState() override;
    // Hooks of derived buttons around a touch press.
    virtual void OnPressed() {}
    virtual void OnReleased() {}
    // ApplyVisuals, then LayoutCaption.
    void RefreshTexts();

    bool IsPressed() const { return (m_BoolFields & PressedFlag) != 0; }
    bool IsHovered() const { return m_Hovered; }
    bool PlaysMechanicsSounds() const { return (m_BoolFields & PlaysMechanicsSoundsFlag) != 0; }
    uint8_t GetPressFrames() const { return m_PressFrames; }
    int32_t GetCursorLevel() const { return m_CursorLevel; }
    // The drawables (empty until made).
    const std::shared_ptr<IGfxImage2D>& GetUpImage() const { return m_UpImage; }
    const std::shared_ptr<IGfxImage2D>& GetOverImage() const { return m_OverImage; }
    const std::shared_ptr<IGfxImage2D>& GetDownImage() const { return m_DownImage; }
    const std::shared_ptr<IGfxText2D>& GetCaptionText() const { return m_CaptionText; }

    // ---- Inherited ---------------------------------------------------------------
    void OnLoadResources() override {}
    void Update(float deltaTime) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;
    bool CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter) override;
    int LoadMissingField(std::string_view name, std::string_view group, const std::string& value) override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;
    void AssignRenderPriorities(bool changed) override;
    void TransformColor() override;
    void GestureStart(SGestureEventInfo* gesture) override;
    void GestureEnd(SGestureEventInfo* gesture) override;
    void GestureCancel(SGestureEventInfo* gesture) override;
    void MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void MouseButtonDown(int32_t button, const vec2& position) override;
    void MouseButtonUp(int32_t button, const vec2& position) override;
    // A touch click (type 3) is ignored: the touch Press gesture clicks.
    void Click(int32_t type, const vec2& position) override;
    void GetGestureTypes(CGestureTypeSet& types) const override;
    void GetGamepadCommands(std::vector<int32_t>& commands) const override;
    void GetContextText(int32_t kind, std::string& out) const override;
    bool HandleGamepadCommand(int32_t command) override;

protected:
    // Sets or clears "Pressed" (no report) and marks the caption for layout.
    void SetPressedState(bool pressed);
    // "Pressed" set with "OnPress" when it was clear; cleared with
    // "OnPressEnd" when it was set.
    void BeginPress();
    void EndPress();
    void SetHovered(bool hovered);
    // Shows one image (falling back to up, over, down) and hides the others.
    void ShowStateImage(const std::shared_ptr<IGfxImage2D>& chosen);
    // A touch Press gesture (device 8, kind 8).
    static bool IsTouchPress(const SGestureEventInfo* gesture);

private:
    void ApplyVisuals();
    void UpdateStateImage(std::shared_ptr<IGfxImage2D>& image, const std::string& texture);
    void LayoutCaption();
    void ApplyImageColor();
    void ShowCursor(const std::string& name);

    std::string m_FontName = "Default";
    std::string m_Caption;
    int m_HorizontalAlign = 2;
    int m_VerticalAlign = 2;
    color m_TextColor{1.0f, 1.0f, 1.0f, 1.0f};
    unsigned char m_AlphaBlendMode = 0;
    color m_ImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_TextureUp;
    std::string m_TextureDown;
    std::string m_TextureOver;
    std::string m_CursorContextText;
    color m_CursorContextColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_CursorContextBackground;
    std::string m_Cursor = "Default";
    vec2 m_CaptionOffset;

    bool m_LayoutCaption = true;
    bool m_Hovered = false;
    int32_t m_CursorLevel = kCursorLevel;
    uint8_t m_PressFrames = 0;
    std::shared_ptr<IGfxImage2D> m_UpImage;
    std::shared_ptr<IGfxImage2D> m_DownImage;
    std::shared_ptr<IGfxImage2D> m_OverImage;
    std::shared_ptr<IGfxText2D> m_CaptionText;
};
} // namespace ox
