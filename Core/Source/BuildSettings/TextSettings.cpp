#include "BuildSettings/TextSettings.h"

#include "SettingsDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_Texts, "CBuildSettings_Texts", 0)

bool CBuildSettings_Texts::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Texts;
    OX_SETTINGS_FIELD(type, C, m_TextFiles, "Texts", "", "Text Files", BSF_FILE_NAME | BSF_SETTING)
        << FieldFileFilter{"Localization texts file (*.xml)"}
        << FieldDescription{"List of localized texts dictionaries used in this resources set"};
    return true;
}

void CBuildSettings_Texts::ApplyPlatformDefaults()
{
    Super::ApplyPlatformDefaults();
    m_TextFiles.assign(1, "text.xml");
    if (GetParentPlatform() == BP_IOS)
        m_TextFiles.emplace_back("text_ios.xml");
}

void CBuildSettings_Texts::GetTextFiles(std::vector<std::string>& out) const
{
    out = m_TextFiles;
    out.emplace_back(kCreditsDictionary);
}
} // namespace ox
