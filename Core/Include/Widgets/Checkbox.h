#pragma once

// A check box drawn from six optional images (background, highlight and mark,
// each shown by the table of RefreshImages), optionally one of a radio
// group's boxes: checking one unchecks the others, and a checked member cannot
// be unchecked by the player.

#include "Widgets/Widget.h"

#include <memory>
#include <string>

namespace ox
{
class CRadioGroup;
class IGfxImage2D;

class CCheckbox : public CWidget
{
    OX_RTTI_CLASS(CCheckbox, CWidget)
public:
    enum : uint32_t
    {
        PlaysMechanicsSoundsFlag = 0x800,
    };
    // The six images, in the order of the visibility table.
    enum EImage : int
    {
        BkgDisabled,
        BkgEnabled,
        OverOrPress,
        OverAndPress,
        MarkDisabled,
        MarkEnabled,
        ImageCount,
    };

    CCheckbox();
    ~CCheckbox() override;

    bool IsChecked() const { return m_Checked; }
    // Sets the mark; in a radio group the others are unchecked first. Runs
    // the action list "OnCheck", then fires "OnCheck" and
    // "OnCheckboxToggled"(true). Nothing when already checked.
    void Check();
    // Clears the mark; runs "OnUncheck", then fires "OnUncheck" and
    // "OnCheckboxToggled"(false). Nothing when already unchecked.
    void Uncheck();
    // Check when unchecked; Uncheck only outside a radio group.
    void Toggle();
    // Toggle when the wanted state differs.
    void SetChecked(bool checked);
    // Writes the mark without events or group handling.
    void SetCheckedSilently(bool checked);
    // Shows each existing image by the table of the state.
    void RefreshImages();

    void SetRadioGroup(const std::weak_ptr<CRadioGroup>& group) { m_RadioGroup = group; }
    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return m_RadioGroup.lock(); }
    bool IsHovered() const { return m_Hovered; }
    bool IsPressed() const { return m_Pressed; }
    const std::shared_ptr<IGfxImage2D>& GetImage(EImage image) const { return m_Images[image]; }

    // ---- Inherited ---------------------------------------------------------------
    void Deinitialize(uint32_t reason) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;
    void GestureStart(SGestureEventInfo* gesture) override;
    void GestureEnd(SGestureEventInfo* gesture) override;
    void GestureCancel(SGestureEventInfo* gesture) override;
    void MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void MouseButtonDown(int32_t button, const vec2& position) override;
    void MouseButtonUp(int32_t button, const vec2& position) override;
    void Click(int32_t type, const vec2& position) override;
    void GetGestureTypes(CGestureTypeSet& types) const override;
    void GetGamepadCommands(std::vector<int32_t>& commands) const override;
    bool HandleGamepadCommand(int32_t command) override;

private:
    const std::string& TextureName(EImage image) const;
    void CreateImages();
    void UpdateImage(EImage image);
    void SetHoveredImages(bool hovered, const char* actions);

    unsigned char m_AlphaBlendMode = 1;
    vec2 m_ImagePosition;
    vec2 m_ImageSize;
    bool m_Checked = false;
    std::string m_BkgDisabledTexture;
    std::string m_BkgEnabledTexture;
    std::string m_OverOrPressTexture;
    std::string m_OverAndPressTexture;
    std::string m_MarkDisabledTexture;
    std::string m_MarkEnabledTexture;

    bool m_Hovered = false;
    bool m_Pressed = false;
    std::shared_ptr<IGfxImage2D> m_Images[ImageCount];
    std::weak_ptr<CRadioGroup> m_RadioGroup;
};
} // namespace ox
