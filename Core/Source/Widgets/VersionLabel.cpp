#include "HierarchyAndObjects/HierarchyServices.h"
#include "RTTI/ClassFieldImpl.h"
#include "Widgets/SimpleLabels.h"
#include "Widgets/WidgetServices.h"

#include <cstdio>
#include <cstring>

// The build identifier (revision, branch and build number joined by
// underscores) comes from the build; the compile date from the compiler
// unless the build fixes one.
#ifndef OX_BUILD_IDENTIFIER
#define OX_BUILD_IDENTIFIER "unknown"
#endif
#ifndef OX_BUILD_DATE
#define OX_BUILD_DATE __DATE__
#endif

namespace ox
{
OX_RTTI_IMPLEMENT(CVersionLabel, "CVersionLabel", 0)

namespace
{
struct SBuildStamp
{
    std::string m_Date = OX_BUILD_DATE;
    std::string m_Identifier = OX_BUILD_IDENTIFIER;
};

SBuildStamp& BuildStamp()
{
    static SBuildStamp stamp;
    return stamp;
}

// The characters any version text may need besides the label's own.
const char* const kVersionCharacterSets[] = {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                             "0123456789", "+-. /_!:;=@*[]()#%^&<>"};

// The current project's "Version" text; false without a project.
bool ProjectVersion(std::string& version)
{
    const auto& current = HierarchyServices().m_CurrentProject;
    const std::shared_ptr<CHierarchyObject> project = current ? current() : nullptr;
    if (!project)
        return false;
    project->GetPropertyText("", "Version", version);
    return true;
}
} // namespace

bool CVersionLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CVersionLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_VersionLabelPrefix, "", "Version label prefix"))
        << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_AppendBuildDate, "", "Append build date"));
    return true;
}

void CVersionLabel::SetBuildStamp(const std::string& date, const std::string& identifier)
{
    BuildStamp().m_Date = date.empty() ? std::string(OX_BUILD_DATE) : date;
    BuildStamp().m_Identifier = identifier.empty() ? std::string(OX_BUILD_IDENTIFIER) : identifier;
}

std::string CVersionLabel::FormatBuildDate(const std::string& date)
{
    // "%s %d %d" with the month word bounded, so no date overruns the buffer.
    char month[4] = {};
    int day = 0;
    int year = 0;
    std::sscanf(date.c_str(), "%3s %d %d", month, &day, &year);
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int monthNumber = 0;
    if (std::strlen(month) == 3)
    {
        const char* found = std::strstr(kMonths, month);
        // Only a match on a month's own three letters ("anF" is none).
        if (found && (found - kMonths) % 3 == 0)
            monthNumber = static_cast<int>(found - kMonths) / 3 + 1;
    }
    char text[40];
    std::snprintf(text, sizeof(text), "%04d%02d%02d", year, monthNumber, day);
    return text;
}

std::string CVersionLabel::GetVersionText() const
{
    if (WidgetEditingMode())
        return "(Runtime generated value)";
    const SBuildStamp& stamp = BuildStamp();
    const std::string date = FormatBuildDate(stamp.m_Date);
    std::string version;
    if (!ProjectVersion(version))
        return m_VersionLabelPrefix + " (error: no project) " + date;
    std::string text = m_VersionLabelPrefix + "Steam";
    if (m_AppendBuildDate)
        text += " " + date;
    text += " " + stamp.m_Identifier;
    return text;
}

void CVersionLabel::OnCreate(bool loaded)
{
    CBaseLabel::OnCreate(loaded);
    if (!loaded)
        m_Caption = GetVersionText();
}

void CVersionLabel::OnLoad()
{
    CBaseLabel::OnLoad();
    m_Caption = GetVersionText();
}

void CVersionLabel::LayOutText(uint32_t* overflow, std::vector<uint32_t>* starts)
{
    m_Caption = GetVersionText();
    CBaseLabel::LayOutText(overflow, starts);
}

void CVersionLabel::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    CBaseLabel::GatherFontTexts(pairs);
    for (const char* characters : kVersionCharacterSets)
        pairs.emplace_back(GetFont(), characters);
    std::string version;
    if (ProjectVersion(version))
        pairs.emplace_back(GetFont(), version);
}

bool CVersionLabel::GetTextFontName(std::string_view property, int contentKind,
                                    std::vector<std::string>& fonts, std::string& text)
{
    if (property != "Version label prefix")
        return CBaseLabel::GetTextFontName(property, contentKind, fonts, text);
    fonts.push_back(GetFont());
    for (const char* characters : kVersionCharacterSets)
        text += characters;
    std::string version;
    if (ProjectVersion(version))
        text += version;
    return true;
}
} // namespace ox
