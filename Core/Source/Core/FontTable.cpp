#include "Core/FontTable.h"

#include "Config/IConfig.h"
#include "FileSystem/IFileSystem.h"
#include "FileSystem/SafeFile.h"
#include "IO/IStream.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <cmath>
#include <cstring>
#include <regex>

namespace ox
{
namespace
{
constexpr const char* kBaseScript = "vell.vellfont";

int32_t ToFixed64(float size)
{
    return static_cast<int32_t>(std::floor(size * 64.0f + 0.5f));
}

bool IsElement(const IXMLNode& node, const char* name)
{
    return Util::CompareNoCase(node.GetName(), name) == 0;
}

float FloatAttribute(const IXMLNode& node, const char* name)
{
    const char* text = node.GetAttribute(name);
    return StringToFloat(text, std::strlen(text));
}

int32_t IntAttribute(const IXMLNode& node, const char* name)
{
    const char* text = node.GetAttribute(name);
    return StringToInt(text, std::strlen(text));
}

std::shared_ptr<IXMLNode> LoadScript(IFileSystem* fileSystem, const std::string& name)
{
    if (fileSystem == nullptr)
        return nullptr;
    std::shared_ptr<IStreamReader> reader = fileSystem->ReadStream(name);
    std::shared_ptr<IXMLNode> root = reader ? CreateXMLNode() : nullptr;
    if (!root || !root->LoadXMLFile(reader))
        return nullptr;
    return root;
}

void AddGenSize(IXMLNode& font, float factor)
{
    if (font.HasAttribute("gensize"))
        return;
    font.SetAttribute("gensize", FloatToString(FloatAttribute(font, "size") * factor));
}
} // namespace

bool SFontFaceKey::operator<(const SFontFaceKey& other) const
{
    if (m_Source != other.m_Source)
        return m_Source < other.m_Source;
    if (m_GenSize64 != other.m_GenSize64)
        return m_GenSize64 < other.m_GenSize64;
    return m_OutlineSize < other.m_OutlineSize;
}

std::string AddFileNameSuffix(const std::string& fileName, const std::string& suffix)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return fileName + suffix;
    return fileName.substr(0, dot) + suffix + fileName.substr(dot);
}

void CFontTable::LoadFonts(const std::string& overrideName, const std::string& language, float scale)
{
    m_Fonts.clear();
    bool bake = false;
    std::vector<std::string> languages;
    if (!overrideName.empty() && m_Services.m_LocalizeTest && m_Services.m_LocalizeTest(bake, languages))
    {
        LoadLocalizeTestFonts(overrideName, scale, bake, languages);
        return;
    }
    if (!overrideName.empty())
    {
        LoadFontFile(kBaseScript, language, scale, false, false);
        LoadFontFile(overrideName, language, scale, false, false);
        return;
    }
    const std::string device = m_Services.m_DeviceName ? m_Services.m_DeviceName() : std::string();
    const float presetScale = device == "iphone" ? 0.46875f : device == "iphone4" ? 0.9375f : 1.0f;
    const std::string current =
        m_Services.m_FileSystem ? m_Services.m_FileSystem->GetLanguage() : std::string();
    LoadFontFile(kBaseScript, current, presetScale, false, false);
    std::string script;
    if (m_Services.m_Config == nullptr || !m_Services.m_Config->GetString("FONT_FILE", script) ||
        script.empty())
        return;
    const std::string variant = device + "_" + script;
    if (!device.empty() && m_Services.m_FileSystem && m_Services.m_FileSystem->FileExists(variant))
        script = variant;
    LoadFontFile(script, current, presetScale, false, false);
}

void CFontTable::LoadLocalizeTestFonts(const std::string& overrideName, float scale, bool bake,
                                       const std::vector<std::string>& languages)
{
    IFileSystem* fileSystem = m_Services.m_FileSystem;
    if (fileSystem == nullptr)
        return;
    const std::string folder = m_Services.m_OutputFolder + "\\localize_test";
    fileSystem->DeleteDirectory(folder);
    fileSystem->CreateDirectory(folder);
    const std::string remembered = fileSystem->GetLanguage();
    LoadFontFile(kBaseScript, remembered, scale, false, false);
    for (const std::string& language : languages)
    {
        fileSystem->SetLanguage(language);
        LoadFontFile(kBaseScript, language, scale, true, bake);
        LoadFontFile(overrideName, language, scale, true, bake);
        if (bake)
            CopyBakedFonts(language, folder);
    }
    if (bake)
        fileSystem->AddRootDirInGame(folder, false, true, false);
    fileSystem->SetLanguage(remembered);
}

void CFontTable::CopyBakedFonts(const std::string& language, const std::string& folder)
{
    static const std::regex kTexture(R"([Ff][Oo][Nn][Tt]_.*\.stex)");
    static const std::regex kDescription(R"(.+_((OTF)|(TTF)|(TTC))_.*\.desc)");
    IFileSystem& fileSystem = *m_Services.m_FileSystem;
    std::vector<std::string> names;
    fileSystem.GetAllFileNames(names);
    std::string upper = language;
    Util::ToUpperAscii(upper);
    for (const std::string& name : names)
    {
        // The map holds bare file names; anything else would leave the folder.
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
            continue;
        std::string target = name;
        if (std::regex_match(name, kDescription))
        {
            for (const char* kind : {"_TTF_", "_OTF_", "_TTC_"})
                Util::ReplaceAll(target, "_" + upper + kind, kind);
        }
        else if (!std::regex_match(name, kTexture))
            continue;
        fileSystem.CopyFile(name, folder + "\\" + target);
    }
}

bool CFontTable::LoadFontFile(const std::string& name, const std::string& language, float scale,
                              bool nameSuffix, bool fileSuffix)
{
    const std::shared_ptr<IXMLNode> root = LoadScript(m_Services.m_FileSystem, name);
    if (!root || !IsElement(*root, "fontscript"))
        return false;
    const std::string nameSuffixText = nameSuffix ? "_" + language : std::string();
    const std::string fileSuffixText = fileSuffix ? "_" + language : std::string();
    for (uint32_t i = 0; i < root->GetChildCount(); ++i)
    {
        const IXMLNode* child = root->GetChildAt(i);
        if (child == nullptr || ParseFontNode(*child, scale, nameSuffixText, fileSuffixText))
            continue;
        if (!IsElement(*child, "language") ||
            Util::CompareNoCase(child->GetAttribute("name"), language.c_str()) != 0)
            continue;
        for (uint32_t j = 0; j < child->GetChildCount(); ++j)
        {
            if (const IXMLNode* font = child->GetChildAt(j))
                ParseFontNode(*font, scale, nameSuffixText, fileSuffixText);
        }
    }
    for (const auto& [fontName, definition] : m_Fonts)
        RegisterFace(definition);
    return true;
}

bool CFontTable::ParseFontNode(const IXMLNode& element, float scale, const std::string& nameSuffix,
                               const std::string& fileSuffix)
{
    if (!IsElement(element, "font"))
        return false;
    std::string name = element.GetAttribute("name");
    Util::ToLowerAscii(name);
    if (name.empty())
        return false;
    name += nameSuffix;
    if (m_Fonts.erase(name) != 0)
        OX_LOG_WARNING("ox::CVell::ParseFontNode", 1, "Font %s already exist! Changing to new one!",
                       name.c_str());
    SFontDefinition& definition = m_Fonts[name];
    ParseFontAttributes(&element, scale, definition);
    if (!fileSuffix.empty())
        definition.m_Source = AddFileNameSuffix(definition.m_Source, fileSuffix);
    if (m_DefaultCharacters.empty())
        BuildDefaultCharacters();
    definition.m_Characters = m_DefaultCharacters;
    return true;
}

bool CFontTable::ParseFontAttributes(const IXMLNode* element, float scale, SFontDefinition& definition)
{
    if (element == nullptr)
        return false;
    const IXMLNode& e = *element;
    definition.m_Source = e.GetAttribute("source");
    definition.m_Size = FloatAttribute(e, "size");
    if (definition.m_Size == 0.0f)
        definition.m_Size = 12.0f;
    definition.m_GenSize = FloatAttribute(e, "gensize");
    definition.m_GenSizeGiven = definition.m_GenSize != 0.0f;
    if (!definition.m_GenSizeGiven)
        definition.m_GenSize = scale * definition.m_Size;
    definition.m_OutlineSize = FloatAttribute(e, "outlinesize");
    if (e.HasAttribute("lineheight"))
    {
        definition.m_LineHeight = IntAttribute(e, "lineheight");
        definition.m_HasLineHeight = definition.m_LineHeight >= 1;
    }
    if (e.HasAttribute("ascender"))
    {
        definition.m_Ascender = IntAttribute(e, "ascender");
        definition.m_HasAscender = true;
    }
    if (e.HasAttribute("descender"))
    {
        definition.m_Descender = IntAttribute(e, "descender");
        definition.m_HasDescender = true;
    }
    if (e.HasAttribute("baselineyoffset"))
        definition.m_BaselineOffset = IntAttribute(e, "baselineyoffset");
    if (e.HasAttribute("characterwidthoffset"))
        definition.m_CharacterWidthOffset = IntAttribute(e, "characterwidthoffset");
    if (e.HasAttribute("shadowoffset"))
    {
        const char* text = e.GetAttribute("shadowoffset");
        definition.m_ShadowOffset = StringToVec2(text, std::strlen(text));
        definition.m_HasShadow = definition.m_ShadowOffset.x != 0.0f || definition.m_ShadowOffset.y != 0.0f;
    }
    if (e.HasAttribute("shadowcolor"))
    {
        const char* text = e.GetAttribute("shadowcolor");
        definition.m_ShadowColor = StringToColor(text, std::strlen(text));
    }
    if (e.HasAttribute("dynamic"))
    {
        const char* text = e.GetAttribute("dynamic");
        definition.m_Dynamic = StringToBool(text, std::strlen(text));
    }
    if (e.HasAttribute("mono"))
    {
        const char* text = e.GetAttribute("mono");
        definition.m_Mono = StringToBool(text, std::strlen(text));
    }
    if (e.HasAttribute("gamma"))
        definition.m_Gamma = FloatAttribute(e, "gamma");
    return true;
}

bool CFontTable::WriteFontNode(IXMLNode* parent, const std::string& name, const SFontDefinition& definition)
{
    std::shared_ptr<IXMLNode> font = parent ? parent->AddChild() : nullptr;
    if (!font)
        return false;
    const SFontDefinition& d = definition;
    font->SetName("font");
    font->SetAttribute("name", name);
    font->SetAttribute("source", d.m_Source);
    font->SetAttribute("size", FloatToString(d.m_Size));
    if (d.m_GenSize != d.m_Size || d.m_GenSizeGiven)
        font->SetAttribute("gensize", FloatToString(d.m_GenSize));
    if (d.m_OutlineSize != 0.0f)
        font->SetAttribute("outlinesize", FloatToString(d.m_OutlineSize));
    if (d.m_HasLineHeight && d.m_LineHeight > 0)
        font->SetAttribute("lineheight", IntToString(d.m_LineHeight));
    if (d.m_HasAscender)
        font->SetAttribute("ascender", IntToString(d.m_Ascender));
    if (d.m_HasDescender)
        font->SetAttribute("descender", IntToString(d.m_Descender));
    if (d.m_BaselineOffset != 0)
        font->SetAttribute("baselineyoffset", IntToString(d.m_BaselineOffset));
    if (d.m_CharacterWidthOffset != 0)
        font->SetAttribute("characterwidthoffset", IntToString(d.m_CharacterWidthOffset));
    if (d.m_HasShadow)
    {
        font->SetAttribute("shadowoffset", Vec2ToString(d.m_ShadowOffset));
        font->SetAttribute("shadowcolor", ColorToString(d.m_ShadowColor));
    }
    if (d.m_Dynamic)
        font->SetAttribute("dynamic", BoolToString(true));
    // Setting an attribute the element has keeps its place: a line height is
    // written whenever it is not 0, after "dynamic" unless placed above.
    if (d.m_LineHeight != 0)
        font->SetAttribute("lineheight", IntToString(d.m_LineHeight));
    if (d.m_Gamma != 1.0f)
        font->SetAttribute("gamma", FloatToString(d.m_Gamma));
    if (d.m_Mono)
        font->SetAttribute("mono", BoolToString(true));
    return true;
}

std::vector<std::string> CFontTable::GetFontNames() const
{
    std::vector<std::string> names;
    names.reserve(m_Fonts.size());
    for (const auto& entry : m_Fonts)
        names.push_back(entry.first);
    return names;
}

bool CFontTable::GetFontDefinition(const std::string& name, SFontDefinition& definition) const
{
    const auto found = m_Fonts.find(name);
    if (found == m_Fonts.end())
        return false;
    definition = found->second;
    return true;
}

bool CFontTable::RemoveFont(const std::string& name)
{
    return m_Fonts.erase(name) != 0;
}

bool CFontTable::UpdateFontDefinition(const std::string& name, const SFontDefinition& definition)
{
    const auto found = m_Fonts.find(name);
    if (found == m_Fonts.end())
        return false;
    std::set<uint32_t> characters = std::move(found->second.m_Characters);
    found->second = definition;
    found->second.m_Characters = std::move(characters);
    RegisterFace(found->second);
    return true;
}

bool CFontTable::GetFaceCharacters(const std::string& source, float genSize, float outlineSize,
                                   std::set<uint32_t>& characters) const
{
    const auto found = m_Faces.find(SFontFaceKey{source, ToFixed64(genSize), outlineSize});
    if (found == m_Faces.end())
        return false;
    characters.insert(found->second.begin(), found->second.end());
    return true;
}

bool CFontTable::AddFontDefinition(const std::string& name, const SFontDefinition& definition)
{
    if (m_Fonts.count(name) != 0)
        return false;
    SFontDefinition& stored = m_Fonts[name];
    stored = definition;
    if (m_Services.m_LocaleCharacters)
        m_Services.m_LocaleCharacters(m_DefaultCharacters);
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        m_DefaultCharacters.insert(c);
    stored.m_Characters = m_DefaultCharacters;
    return true;
}

std::string CFontTable::GetFontKey(const SFontDefinition& definition)
{
    std::string key = definition.m_Source;
    Util::ToUpperAscii(key);
    for (char& c : key)
    {
        if (c == '.')
            c = '_';
    }
    key += "_" + std::to_string(ToFixed64(definition.m_GenSize));
    if (definition.m_OutlineSize != 0.0f)
        key += "_O" + std::to_string(ToFixed64(definition.m_OutlineSize));
    return key;
}

bool CFontTable::AddGenSizesToFontScript(const std::string& fileName, const std::string& folder, float factor)
{
    constexpr const char* kName = "ox::CVell::AddGenSizesToFontScript";
    const std::shared_ptr<IXMLNode> root = LoadScript(m_Services.m_FileSystem, fileName);
    if (!root || !IsElement(*root, "fontscript"))
        return false;
    for (uint32_t i = 0; i < root->GetChildCount(); ++i)
    {
        IXMLNode* child = root->GetChildAt(i);
        if (child == nullptr)
            continue;
        if (IsElement(*child, "font"))
            AddGenSize(*child, factor);
        else if (IsElement(*child, "language"))
        {
            for (uint32_t j = 0; j < child->GetChildCount(); ++j)
            {
                IXMLNode* font = child->GetChildAt(j);
                if (font != nullptr && IsElement(*font, "font"))
                    AddGenSize(*font, factor);
            }
        }
    }
    // The script is written whole beside the old one and put in place only
    // once it reads back: a failed write leaves the old script as it was.
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += fileName;
    const bool written =
        SafeFile::Commit(path, "",
                         [&root](IStream& out)
                         {
                             std::shared_ptr<MemoryStream> buffer = Util::CreateMemoryStream("fontscript");
                             if (!root->SaveToStream(Util::CreateStreamWriter(buffer, false)))
                                 return false;
                             const uint32_t size = buffer->GetSize();
                             return size == 0 || out.Write(buffer->GetData(), size) == size;
                         });
    if (!written)
        OX_LOG_ERROR(kName, 0, "Failed to write the font script %s.", path.c_str());
    return written;
}

void CFontTable::BuildDefaultCharacters()
{
    if (m_Services.m_LocaleCharacters)
        m_Services.m_LocaleCharacters(m_DefaultCharacters);
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        m_DefaultCharacters.insert(c);
    for (uint32_t c = 0xA1; c <= 0x2AF; ++c)
        m_DefaultCharacters.insert(c);
}

void CFontTable::RegisterFace(const SFontDefinition& definition)
{
    std::set<uint32_t>& face =
        m_Faces[SFontFaceKey{definition.m_Source, ToFixed64(definition.m_GenSize), definition.m_OutlineSize}];
    face.insert(definition.m_Characters.begin(), definition.m_Characters.end());
}
} // namespace ox
