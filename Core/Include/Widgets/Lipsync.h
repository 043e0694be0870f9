#pragma once

// A speaking mouth: a widget that shows one image of a character's mouth and
// changes it with the phonemes of a spoken line, following the sound that
// speaks it. A character file maps mouth codes to bitmap names; a line file
// gives each phoneme's start in milliseconds and its code. Both come in a
// text form and a binary form (".lipbcha", ".lipbtex") that the conversion
// entry writes when a hierarchy is built.
//
// A mouth code is two characters in 16 bits, the first in the low byte; "x"
// is the closed mouth.

#include "Widgets/Widget.h"
#include "Widgets/WidgetMediaServices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IGfxImage2D;
class IGfxObject2D;
class ISoundInstance;
class IStreamWriter;

class CLipsync : public CWidget
{
    OX_RTTI_CLASS(CLipsync, CWidget)
public:
    // Mouth code -> bitmap name; start time in milliseconds -> mouth code.
    using CharacterMap = std::map<int16_t, std::string>;
    using LineMap = std::map<int32_t, int16_t>;

    // Magic words of the binary forms, as read in little-endian order.
    static constexpr uint32_t kCharacterMagic = 0x3130434Cu; // "LC01"
    static constexpr uint32_t kLineMagic = 0x3130534Cu;      // "LS01"
    static constexpr int16_t kClosedMouth = 'x';

    // Shows the drawable exactly when the widget is visible and active; with
    // "Auto Hide If Inactive" it is active only while a line plays, or while
    // its hierarchy's construction flag is set.
    void UpdateVisibility();
    // The conversion entry: bakes "<line>.liptext" into its binary form and,
    // unless the ".lipbcha" of "Character File" exists, the character file.
    // Nothing happens when the line or "Character File" is empty.
    void LoadLipsyncData(const std::string& linePath);

    // The code of a text: its first character and its second (0 where the
    // text is shorter), the first in the low byte.
    static int16_t MakeCode(const std::string& text);

    // Plays a line: time 0, the line map read from the path, the sound as the
    // clock (the line ends with it when it was alive here).
    void StartLine(const std::string& linePath, const std::weak_ptr<ISoundInstance>& sound);
    // Gives the drawable the bitmap of the code ("x" when the character has
    // none, then the empty name); false without a drawable.
    bool SetMouth(int16_t code);
    // The line step of Update: moves the time by dt (or to the sound's
    // position) and shows the mouth of the first start not below it.
    void AdvanceLine(float deltaTime);

    // ---- Files ------------------------------------------------------------------------
    // Clears the map, reads the binary form ("<path without extension>.lipbcha"),
    // and the text form (the path itself) when the binary one is missing or
    // not of its kind. True when one was read.
    static bool LoadCharacter(const std::string& path, CharacterMap& map);
    // The same for a line: "<path>.lipbtex", then "<path>.liptext".
    static bool LoadLineData(const std::string& path, LineMap& map);
    // Converts a source into the binary form beside it under the root folder
    // (output receives root + "/" + the binary name). False when the source
    // cannot be read, its name leaves the root, or nothing can be written.
    static bool BakeCharacterFile(const std::string& source, const std::string& root, std::string& output,
                                  int flags);
    static bool BakeLineData(const std::string& source, const std::string& root, std::string& output,
                             int flags);
    // The binary forms; false (nothing written) for an empty stream or map.
    static bool WriteCharacterMap(const std::shared_ptr<IStreamWriter>& stream, const CharacterMap& map);
    static bool WriteLineMap(const std::shared_ptr<IStreamWriter>& stream, const LineMap& map);
    // The distinct bitmap names of a character file, ascending; names stays
    // as it was when the file cannot be read.
    static bool GetCharacterBitmaps(const std::string& path, std::vector<std::string>& names);

    // The four forms parsed from bytes in memory. Counts and lengths are held
    // to the bytes present; false for a short or foreign file (the map is
    // then empty).
    static bool ParseCharacterBinary(std::string_view bytes, CharacterMap& map);
    static bool ParseCharacterText(std::string_view text, CharacterMap& map);
    static bool ParseLineBinary(std::string_view bytes, LineMap& map);
    static bool ParseLineText(std::string_view text, LineMap& map);
    // A path up to its extension's "." (the whole path when its last part has none).
    static std::string BaseOf(const std::string& path);

    void SetSpeaking(bool speaking) { m_Speaking = speaking; }
    bool IsSpeaking() const { return m_Speaking; }
    int32_t GetTime() const { return m_Time; }
    void SetDrawable(std::shared_ptr<IGfxObject2D> drawable);
    const std::shared_ptr<IGfxObject2D>& GetDrawable() const { return m_Drawable; }
    void SetCharacterFile(std::string file) { m_CharacterFile = std::move(file); }
    void SetAutoHideIfInactive(bool hide) { m_AutoHideIfInactive = hide; }

    // The line map; taking it for a change forgets the entry found last.
    LineMap& Timeline()
    {
        m_FoundAfter = 0;
        m_FoundStart = -1;
        return m_Timeline;
    }
    CharacterMap& ImageNames() { return m_ImageNames; }

    // ---- Inherited ---------------------------------------------------------------------
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;
    void Update(float deltaTime) override;

protected:
    // The conversions the entry runs, each given its file.
    virtual void ReadLipText(const std::string& file);
    virtual void ReadCharacterFile(const std::string& file);

private:
    void FinishLine();
    // The drawable's size and blend mode from the widget.
    void ConfigureDrawable();

    unsigned char m_AlphaBlendMode = 1;
    bool m_AutoHideIfInactive = false;
    std::string m_CharacterFile;
    bool m_Speaking = false;
    bool m_SoundDriven = false;
    int32_t m_Time = 0;
    // The code last given to the drawable (-1: none yet).
    int32_t m_ShownCode = -1;
    std::shared_ptr<IGfxObject2D> m_Drawable;
    // The drawable as an image (null when it is none), found when it is set
    // rather than on every change of mouth.
    IGfxImage2D* m_Image = nullptr;
    std::weak_ptr<ISoundInstance> m_Sound;
    // The same sound, valid only while m_Sound has not expired.
    ISoundInstance* m_SoundSeen = nullptr;
    // The sound's objects of the last frame (kept to spare a per-frame allocation).
    std::vector<SSoundObjectState> m_SoundObjects;
    LineMap m_Timeline;
    // The entry found last serves the times in (m_FoundAfter, m_FoundStart].
    int64_t m_FoundAfter = 0;
    int64_t m_FoundStart = -1;
    CharacterMap m_ImageNames;
};
} // namespace ox
