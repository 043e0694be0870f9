#include "BuildSettings/FontSettings.h"

#include "BuildSettings/BuildSettingsServices.h"
#include "FileSystem/IFileSystem.h"
#include "IO/FileStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "SettingsDeclare.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <cfloat>
#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_Fonts, "CBuildSettings_Fonts", 0)

namespace
{
constexpr const char* kFonts = "Fonts";
constexpr const char* kClearRedundantGensizes = "Clear redundant gensizes";
constexpr const char* kClearFunction = "ox::CBuildSettings_Fonts::ClearRedundantGensizes";
constexpr const char* kSaveFunction = "ox::CBuildSettings_Fonts::SaveFontScript";
constexpr float kDefaultFontSize = 12.0f;

// What the clean-up reads of a font element.
struct SFontSizes
{
    float m_Size = kDefaultFontSize;
    float m_GenSize = 0.0f;
    bool m_ExplicitGenSize = false;
};

// A number attribute; 0 when absent or unreadable.
float ReadNumber(const IXMLNode& font, const char* name)
{
    float value = 0.0f;
    return Util::TryParseFloat(font.GetAttribute(name), value) ? value : 0.0f;
}

// The size (12 when absent or 0) and the generation size: the stated
// "gensize", or the size times the factor when it states none (or 0).
SFontSizes ReadFontSizes(const IXMLNode& font, float genSizeFactor)
{
    SFontSizes sizes;
    if (const float size = ReadNumber(font, "size"); size != 0.0f)
        sizes.m_Size = size;
    sizes.m_GenSize = ReadNumber(font, "gensize");
    sizes.m_ExplicitGenSize = sizes.m_GenSize != 0.0f;
    if (!sizes.m_ExplicitGenSize)
        sizes.m_GenSize = sizes.m_Size * genSizeFactor;
    return sizes;
}

// The folder part of a path, its last separator included.
std::string GetDirectoryPart(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}
} // namespace

CBuildSettings_Fonts::CBuildSettings_Fonts() = default;

bool CBuildSettings_Fonts::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Fonts;
    OX_SETTINGS_FIELD(type, C, m_FontsDefinitionsFile, kFonts, "", "Fonts Definitions File",
                      BSF_FILE_NAME | BSF_SETTING)
        << FieldFileFilter{"Fonts definitions file (*.vellfont)"}
        << FieldDescription{
               "Font definitions filename (*.vellfont). File should contain font definition for all "
               "languages"};
    OX_SETTINGS_FIELD(type, C, m_DefaultGenSizeFactor, kFonts, "", "Dafault GenSize Factor", BSF_SETTING)
        << FieldPrecision{5};
    OX_SETTINGS_FIELD(type, C, m_MinimumFontSize, kFonts, "", "Minimum Font Size", BSF_SETTING)
        << FieldPrecision{2};
    OX_SETTINGS_FIELD(type, C, m_FontAtlasUseOstraTextureFormat, kFonts, "Font Atlas Format",
                      "Use Ostra Texture Format", BSF_SETTING);
    settings::AddButton(type, kFonts, "", kClearRedundantGensizes) << FieldFlags{BSF_SETTING};
    return true;
}

void CBuildSettings_Fonts::OnPropertyChange(const CClassField& field)
{
    Super::OnPropertyChange(field);
    if (IsField(field, "", kClearRedundantGensizes) && !m_ClearingGensizes && m_Hierarchy)
    {
        ClearRedundantGensizes();
    }
}

void CBuildSettings_Fonts::ApplyPlatformDefaults()
{
    Super::ApplyPlatformDefaults();
    m_FontsDefinitionsFile = "fonts.vellfont";
}

std::shared_ptr<IXMLNode>
CBuildSettings_Fonts::LoadFontScript(std::vector<std::shared_ptr<IXMLNode>>& fonts) const
{
    fonts.clear();
    IFileSystem* files = BuildSettingsServices().m_FileSystem;
    std::shared_ptr<IStreamReader> reader = files ? files->ReadStream(m_FontsDefinitionsFile) : nullptr;
    std::shared_ptr<IXMLNode> root = reader ? LoadXMLNode(reader) : nullptr;
    if (!root || !root->IsName("fontscript"))
        return nullptr;
    for (uint32_t i = 0; i < root->GetChildCount(); ++i)
    {
        std::shared_ptr<IXMLNode> child = root->GetChild(i);
        if (child->IsName("font"))
        {
            fonts.push_back(child);
        }
        else if (child->IsName("language"))
        {
            for (uint32_t j = 0; j < child->GetChildCount(); ++j)
            {
                std::shared_ptr<IXMLNode> font = child->GetChild(j);
                if (font->IsName("font"))
                    fonts.push_back(font);
            }
        }
    }
    return root;
}

bool CBuildSettings_Fonts::SaveFontScript(const IXMLNode& root) const
{
    const std::string& name = m_FontsDefinitionsFile;
    IFileSystem* files = BuildSettingsServices().m_FileSystem;
    const std::string path = files ? files->GetFilePath(name) : std::string();
    if (path.empty())
    {
        OX_LOG_ERROR(kSaveFunction, 1, "File not found: %s!", name.c_str());
        return false;
    }
    std::shared_ptr<IStreamWriter> writer = files->WriteStream(name, GetDirectoryPart(path), 0);
    // A write that the stream did not take in full is no save either, and
    // leaves the previous file as it was.
    if (!writer || !Util::FinishWrite(*writer, root.SaveToStream(writer)))
    {
        OX_LOG_ERROR(kSaveFunction, 1, "Error occured while saving to %s!", name.c_str());
        return false;
    }
    return true;
}

void CBuildSettings_Fonts::ClearRedundantGensizes()
{
    m_ClearingGensizes = true;
    OX_LOG_INFO(kClearFunction, 1, "Clearing Redundant gensizes!");
    std::vector<std::shared_ptr<IXMLNode>> fonts;
    std::shared_ptr<IXMLNode> root = LoadFontScript(fonts);
    if (!root)
    {
        OX_LOG_ERROR(kClearFunction, 1, "Error occured while loading file: %s!",
                     m_FontsDefinitionsFile.c_str());
        m_ClearingGensizes = false;
        return;
    }
    int removed = 0;
    for (const std::shared_ptr<IXMLNode>& font : fonts)
    {
        const SFontSizes sizes = ReadFontSizes(*font, m_DefaultGenSizeFactor);
        if (sizes.m_ExplicitGenSize &&
            std::fabs(sizes.m_GenSize - sizes.m_Size * m_DefaultGenSizeFactor) <= FLT_EPSILON)
        {
            font->RemoveAttribute("gensize");
            ++removed;
        }
    }
    SaveFontScript(*root);
    OX_LOG_INFO(kClearFunction, 1, "Clearing Redundant gensizes: DONE!");
    if (const auto& show = BuildSettingsServices().m_ShowMessageBox)
        show(Util::Format("Removed %d redundant gensizes!", removed), "Success!");
    m_ClearingGensizes = false;
}
} // namespace ox
