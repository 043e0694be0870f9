#pragma once

// A speaking mouth: a widget that shows the mouth image of a character for
// the current moment of a sound, from the sound's lip-sync timing text and
// the character's data file. Reading both files and animating are the
// controls'; here are its members, its visibility and the choice of files.

#include "Widgets/Widget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ox
{
class IGfxObject2D;

class CLipsync : public CWidget
{
    OX_RTTI_CLASS(CLipsync, CWidget)
public:
    // Shows the drawable exactly when the widget is visible and active; with
    // "Auto Hide If Inactive" it is active only while speaking, or while its
    // hierarchy's state flag is set.
    void UpdateVisibility();
    // Reads "<sound>.liptext", then "Character File" itself unless its
    // ".lipbcha" form exists. Nothing happens when either name is empty.
    void LoadLipsyncData(const std::string& soundName);

    // The code of a text: its first character and its second (0 where the
    // text is shorter), the first in the low byte.
    static int16_t MakeCode(const std::string& text);

    void SetSpeaking(bool speaking) { m_Speaking = speaking; }
    bool IsSpeaking() const { return m_Speaking; }
    void SetDrawable(std::shared_ptr<IGfxObject2D> drawable) { m_Drawable = std::move(drawable); }
    void SetCharacterFile(std::string file) { m_CharacterFile = std::move(file); }
    void SetAutoHideIfInactive(bool hide) { m_AutoHideIfInactive = hide; }

    // The timeline: start time -> image code, image code -> image name.
    std::map<int32_t, int16_t>& Timeline() { return m_Timeline; }
    std::map<int16_t, std::string>& ImageNames() { return m_ImageNames; }

protected:
    // The readers of the lip-sync text and of the character file.
    virtual void ReadLipText(const std::string&) {}
    virtual void ReadCharacterFile(const std::string&) {}

private:
    unsigned char m_AlphaBlendMode = 1;
    bool m_AutoHideIfInactive = false;
    std::string m_CharacterFile;
    bool m_Speaking = false;
    std::shared_ptr<IGfxObject2D> m_Drawable;
    std::map<int32_t, int16_t> m_Timeline;
    std::map<int16_t, std::string> m_ImageNames;
};
} // namespace ox
