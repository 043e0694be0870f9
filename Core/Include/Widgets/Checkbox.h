#pragma once

// A check box: a box image with a check mark, optionally one of a radio
// group's boxes (at most one of them checked).

#include "Widgets/Widget.h"

#include <memory>
#include <string>

namespace ox
{
class CRadioGroup;

class CCheckbox : public CWidget
{
    OX_RTTI_CLASS(CCheckbox, CWidget)
public:
    enum : uint32_t
    {
        PlaysMechanicsSoundsFlag = 0x800,
    };

    bool IsChecked() const { return m_Checked; }
    // Sets the mark; in a radio group the others are unchecked first. Runs
    // "OnCheck" and fires "OnCheck" then "OnCheckboxToggled"(true).
    void Check();
    // Clears the mark; runs "OnUncheck" and fires "OnUncheck" then
    // "OnCheckboxToggled"(false).
    void Uncheck();
    // Refreshes the images for the state (the controls draw them).
    virtual void UpdateImages() {}

    void SetRadioGroup(const std::weak_ptr<CRadioGroup>& group) { m_RadioGroup = group; }
    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return m_RadioGroup.lock(); }

private:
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
    std::weak_ptr<CRadioGroup> m_RadioGroup;
};
} // namespace ox
