#pragma once

// The engine core's font table: what each short font name of the game means
// (font file, sizes, outline, shadow and metric corrections), read from font
// scripts ("fontscript" XML files), and the face table: for every distinct
// face (file, generation size, outline) the code points its fonts must
// render. The table can be edited and written back, which is how the font
// tools maintain the scripts.

#include "Core/StringUtils.h"
#include "Utilities/MathTypes.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ox
{
class IConfig;
class IFileSystem;
class IXMLNode;

struct SFontDefinition
{
    std::string m_Source;
    float m_Size = 12.0f;
    float m_GenSize = 12.0f;
    bool m_GenSizeGiven = false;
    float m_OutlineSize = 0.0f;
    int32_t m_LineHeight = 0;
    bool m_HasLineHeight = false;
    int32_t m_Ascender = 0;
    bool m_HasAscender = false;
    int32_t m_Descender = 0;
    bool m_HasDescender = false;
    int32_t m_BaselineOffset = 0;
    int32_t m_CharacterWidthOffset = 0;
    vec2 m_ShadowOffset{0.0f, 0.0f};
    color m_ShadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_HasShadow = false;
    bool m_Dynamic = false;
    bool m_Mono = false;
    float m_Gamma = 1.0f;
    std::set<uint32_t> m_Characters;
};

// One face: the font file, the generation size in 26.6 fixed point and the
// outline size.
struct SFontFaceKey
{
    std::string m_Source;
    int32_t m_GenSize64 = 0;
    float m_OutlineSize = 0.0f;
    bool operator<(const SFontFaceKey& other) const;
};

// What the font table needs of the engine core.
struct SFontServices
{
    IFileSystem* m_FileSystem = nullptr;
    IConfig* m_Config = nullptr;
    // The current device preset's name; empty without one.
    std::function<std::string()> m_DeviceName;
    // Adds the characters of the locale system's loaded texts.
    std::function<void(std::set<uint32_t>&)> m_LocaleCharacters;
    // The localisation test: true while it is on, with its bake flag (the
    // "UseAtlas" it read) and its languages.
    std::function<bool(bool& bake, std::vector<std::string>& languages)> m_LocalizeTest;
    // The kernel's output folder; the localisation test writes only inside
    // it, into "localize_test".
    std::string m_OutputFolder = "out";
};

class CFontTable
{
public:
    explicit CFontTable(SFontServices services) : m_Services(std::move(services)) {}

    // Empties the table, then reads "vell.vellfont" and the game's script:
    // without an override name "FONT_FILE" (or its variant for the current
    // device preset, "<preset>_<FONT_FILE>", when the file system has it) with
    // the generation scale of the preset; with one, that script with the
    // language and scale given. With the localisation test on, the override
    // script is read once per test language into fonts named "<font>_<lang>"
    // (sources "<file>_<lang>.<ext>" when baking); baking also copies the
    // baked font textures and descriptions into the test folder, which then
    // becomes a data root.
    void LoadFonts(const std::string& overrideName, const std::string& language, float scale);
    // False when the script cannot be read or its root is no "fontscript".
    bool LoadFontFile(const std::string& name, const std::string& language, float scale, bool nameSuffix,
                      bool fileSuffix);
    // True when the element was a named "font" element and was stored.
    bool ParseFontNode(const IXMLNode& element, float scale, const std::string& nameSuffix,
                       const std::string& fileSuffix);
    static bool ParseFontAttributes(const IXMLNode* element, float scale, SFontDefinition& definition);
    static bool WriteFontNode(IXMLNode* parent, const std::string& name, const SFontDefinition& definition);

    std::vector<std::string> GetFontNames() const;
    // Names compare without regard to ASCII case.
    bool GetFontDefinition(const std::string& name, SFontDefinition& definition) const;
    bool RemoveFont(const std::string& name);
    // Takes the definition but keeps the entry's character set; false for an
    // unknown name (the table is not extended).
    bool UpdateFontDefinition(const std::string& name, const SFontDefinition& definition);
    bool GetFaceCharacters(const std::string& source, float genSize, float outlineSize,
                           std::set<uint32_t>& characters) const;
    // Stores a new font with the default character set; false (nothing
    // changed) when the name is taken.
    bool AddFontDefinition(const std::string& name, const SFontDefinition& definition);
    // "ARIAL_TTF_768", "ARIAL_TTF_768_O96".
    static std::string GetFontKey(const SFontDefinition& definition);
    // Gives every font element without "gensize" one of size times factor and
    // writes the script back safely; false (logged) when it cannot be read or
    // written.
    bool AddGenSizesToFontScript(const std::string& fileName, const std::string& folder, float factor);

private:
    void LoadLocalizeTestFonts(const std::string& overrideName, float scale, bool bake,
                               const std::vector<std::string>& languages);
    void CopyBakedFonts(const std::string& language, const std::string& folder);
    void BuildDefaultCharacters();
    void RegisterFace(const SFontDefinition& definition);

    SFontServices m_Services;
    std::map<std::string, SFontDefinition, Util::SLessNoCase> m_Fonts;
    std::map<SFontFaceKey, std::set<uint32_t>> m_Faces;
    std::set<uint32_t> m_DefaultCharacters;
};

// The file name with the suffix before its last '.', or appended without one.
std::string AddFileNameSuffix(const std::string& fileName, const std::string& suffix);
} // namespace ox
