#include "ProjectObjects/ProjectSettings.h"
#include "ProjectObjects/ProfileMonitor.h"
#include "ProjectObjects/ProjectServices.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "ProjectDeclare.h"
#include "ProjectObjects/Project.h"
#include "SchemaAndProperty/Property.h"
#include "Utilities/Utilities.h"
#include "Widgets/Widget.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace ox
{
using namespace project;

OX_RTTI_IMPLEMENT(CProject_Settings, "CProject_Settings", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_PortingSettings, "CProject_PortingSettings", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CPlatformGroupBinding, "CPlatformGroupBinding", kProjectClass | kDataClass)
OX_RTTI_IMPLEMENT(CTutorialGroup, "CTutorialGroup", kDataClass)
OX_RTTI_IMPLEMENT(CProject_Flag, "CProject_Flag", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_LiveTileManager, "CProject_LiveTileManager", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_TapSettings, "CProject_TapSettings", kProjectClass)
OX_RTTI_IMPLEMENT(CRenderEffectsConfig, "CRenderEffectsConfig", kProjectClass)

OX_PROJECT_DECLARES_NOTHING(CProject_Settings)
OX_PROJECT_DECLARES_NOTHING(CProject_PortingSettings)
OX_PROJECT_DECLARES_NOTHING(CPlatformGroupBinding)
OX_PROJECT_DECLARES_NOTHING(CTutorialGroup)

namespace
{
// Neither flags nor porting settings keep children from the project file.
void RemoveAllChildren(CHierarchyObject& object)
{
    CHierarchy* hierarchy = object.GetCHierarchy();
    while (hierarchy && !object.GetChildren().empty())
    {
        const size_t before = object.GetChildren().size();
        hierarchy->RemoveObject(
            std::static_pointer_cast<CHierarchyObject>(object.GetChildren().front()->GetSelf()));
        if (object.GetChildren().size() >= before)
            break; // the hierarchy refused: never loop forever
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
} // namespace

void CProject_Settings::OnCreate(bool loaded)
{
    CHierarchyObject::OnCreate(loaded);
    SetHidden(true);
}

void CProject_Settings::OnLoad()
{
    CHierarchyObject::OnLoad();
    SetHidden(true);
}

void CProject_PortingSettings::OnLoad()
{
    CHierarchyObject::OnLoad();
    RemoveAllChildren(*this);
}

// ---- CProject_Flag ------------------------------------------------------------------------

bool CProject_Flag::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_Flag, m_Value, "", "Value"));
    OX_PROJECT_FIELD(type, CProject_Flag, m_Type, "", "Type", PFF_LIST);
    return true;
}

bool CProject_Flag::IsValidValue(const std::string& value, int32_t type)
{
    switch (type)
    {
    case Text:
        return true;
    case Integer:
    {
        int parsed = 0;
        const char* end = value.data() + value.size();
        const auto result = std::from_chars(value.data(), end, parsed);
        return result.ec == std::errc() && result.ptr == end;
    }
    case Float:
    {
        // strtod reads the "C" locale's numbers: the process locale stays "C".
        errno = 0;
        char* end = nullptr;
        std::strtod(value.c_str(), &end);
        return errno == 0 && end != value.c_str() && *end == '\0';
    }
    case Boolean:
    {
        size_t start = 0;
        while (start < value.size() && IsBlank(value[start]))
            ++start;
        std::string word = value.substr(start);
        for (char& c : word)
            c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        return word == "true" || word == "1" || word == "false" || word == "0";
    }
    default:
        return false;
    }
}

void CProject_Flag::OnLoad()
{
    CHierarchyObject::OnLoad();
    RemoveAllChildren(*this);
}

void CProject_Flag::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    const std::string_view name = field.GetName();
    if ((name != "Value" && name != "Type") || !field.GetGroup().empty() || m_Value.empty())
    {
        return;
    }
    if (IsValidValue(m_Value, m_Type))
    {
        return;
    }
    if (std::shared_ptr<IProperty> value = GetProperty("", "Value"))
        value->SetValue(std::string());
    else
        m_Value.clear();
}

// ---- CProject_LiveTileManager -------------------------------------------------------------

bool CProject_LiveTileManager::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The meaning of 0x8000000 on the tile lists is the editor's.
    constexpr uint32_t kTileList = PFF_FILE | 0x8000000;
    OX_PROJECT_FIELD(type, CProject_LiveTileManager, m_DefaultLiveTiles, "", "Default Live Tiles", kTileList);
    OX_PROJECT_FIELD(type, CProject_LiveTileManager, m_DefaultLiveTilesWide, "", "Default Live Tiles Wide",
                     kTileList);
    return true;
}

namespace
{
// The live tile manager's listener: it answers no profile event. It holds its
// manager weakly: the profile manager may keep it longer than the manager
// lives.
class CLiveTileProfileMonitor : public IProfileMonitor
{
public:
    explicit CLiveTileProfileMonitor(std::weak_ptr<CProject_LiveTileManager> manager)
        : m_Manager(std::move(manager))
    {
    }
    std::shared_ptr<CProject_LiveTileManager> GetManager() const { return m_Manager.lock(); }

private:
    std::weak_ptr<CProject_LiveTileManager> m_Manager;
};

void RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor)
{
    if (monitor && ProjectServices().m_RemoveProfileMonitor)
        ProjectServices().m_RemoveProfileMonitor(monitor);
}
} // namespace

void CProject_LiveTileManager::OnCreate(bool loaded)
{
    CHierarchyObject::OnCreate(loaded);
    if (!loaded)
        ReplaceProfileMonitor();
}

void CProject_LiveTileManager::OnLoad()
{
    CHierarchyObject::OnLoad();
    ReplaceProfileMonitor();
}

void CProject_LiveTileManager::ReplaceProfileMonitor()
{
    // The previous monitor leaves the listeners: a monitor added by an
    // earlier load must not stay behind.
    RemoveProfileMonitor(m_ProfileMonitor);
    m_ProfileMonitor = std::make_shared<CLiveTileProfileMonitor>(
        std::static_pointer_cast<CProject_LiveTileManager>(GetSelf()));
    if (ProjectServices().m_AddProfileMonitor)
        ProjectServices().m_AddProfileMonitor(m_ProfileMonitor);
}

namespace
{
// The build platforms with live tiles (UWP and Metro).
bool HasLiveTiles(int32_t platform)
{
    constexpr int32_t kPlatformMetro = 4;
    constexpr int32_t kPlatformUWP = 13;
    return platform == kPlatformUWP || platform == kPlatformMetro;
}
} // namespace

void CProject_LiveTileManager::GatherPlatformFiles(IBuildContext& context, std::vector<std::string>& files)
{
    CHierarchyObject::GatherPlatformFiles(context, files);
    int32_t platform = 0;
    if (m_DefaultLiveTiles.empty() || !context.GetBuildPlatform(platform) || !HasLiveTiles(platform))
        return;
    for (const auto* list : {&m_DefaultLiveTiles, &m_DefaultLiveTilesWide})
    {
        for (const std::string& name : *list)
        {
            if (!name.empty())
                files.push_back(name);
        }
    }
}

bool CProject_LiveTileManager::CheckTriggerConnections(
    const std::shared_ptr<ITriggerConnectionReporter>& reporter)
{
    int32_t platform = 0;
    if (!reporter || !reporter->GetBuildPlatform(platform) || !HasLiveTiles(platform))
        return CHierarchyObject::CheckTriggerConnections(reporter);

    static constexpr const char* kCategory = "Live Tile Errors";
    bool problem = false;
    const auto report = [&](const std::string& message)
    {
        reporter->Report(kCategory, message, 0, GetGUID());
        problem = true;
    };
    const std::vector<std::string>& regular = m_DefaultLiveTiles;
    const std::vector<std::string>& wide = m_DefaultLiveTilesWide;
    if (regular.size() != wide.size())
        report("Default tiles amount differs from Default Wide Tiles amount.");
    const std::string name = GetNameAbsolute();
    bool regularReported = false;
    bool wideReported = false;
    const auto checkEntry =
        [&](const std::vector<std::string>& list, size_t i, const char* property, bool& reported)
    {
        if (reported || (i < list.size() && !list[i].empty()))
            return;
        report(Util::Format("Not enough values or empty values in property \"%s\" of object: %s", property,
                            name.c_str()));
        reported = true;
    };
    for (size_t i = 0; i < std::max(regular.size(), wide.size()); ++i)
    {
        checkEntry(regular, i, "Default Live Tiles", regularReported);
        checkEntry(wide, i, "Default Live Tiles Wide", wideReported);
        if (i < regular.size() && i < wide.size() && !regular[i].empty() && regular[i] == wide[i])
            report(Util::Format("Names for regular and wide version of certain live tiles are the same, they "
                                "must differ! Object: %s",
                                name.c_str()));
    }
    const bool passed = CHierarchyObject::CheckTriggerConnections(reporter);
    return passed && !problem;
}

void CProject_LiveTileManager::Deinitialize(uint32_t reason)
{
    CHierarchyObject::Deinitialize(reason);
    RemoveProfileMonitor(m_ProfileMonitor);
    m_ProfileMonitor.reset();
}

// ---- CProject_TapSettings -----------------------------------------------------------------

bool CProject_TapSettings::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_TapSettings;
    type->AddField(OX_RTTI_FIELD(type, C, m_TapInMenu, "", "Tap In Menu"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TapInGame, "", "Tap In Game"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MissTapInMenu, "", "Miss Tap In Menu"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MissTapInGame, "", "Miss Tap In Game"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MissTapInHO, "", "Miss Tap In HO"));
    type->AddField(
        OX_RTTI_FIELD(type, C, m_HighlightSwitchersOnMissTap, "", "Highlight Switchers On Miss Tap"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HighlightSwitchersOnMissTapCount, "",
                                 "Highlight Switchers On Miss Tap Count"));
    type->AddField(
        OX_RTTI_FIELD(type, C, m_EnableTouchEffectsOnSwitchers, "", "Enable Touch Effects On Switchers"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinimalHOItemSize, "", "Minimal HOItem size in cm"));
    type->AddField(OX_RTTI_FIELD(type, C, m_3DTouchStartForce, "", "3DTouch start force"))
        << FieldRange{0.0f, 1.0f};
    type->AddField(OX_RTTI_FIELD(type, C, m_3DTouchInvokeForce, "", "3DTouch invoke force"))
        << FieldRange{0.0f, 1.0f};
    type->AddField(OX_RTTI_FIELD(type, C, m_3DTouchScenario, "", "3DTouch Scenario"));
    return true;
}

CProject_TapSettings::CProject_TapSettings() = default;

CProject_TapSettings::~CProject_TapSettings() = default;

std::shared_ptr<CWidget> CProject_TapSettings::Get3DTouchScenario() const
{
    return m_3DTouchScenario.lock();
}

void CProject_TapSettings::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this))
        project->RegisterTapSettings(std::static_pointer_cast<CProject_TapSettings>(GetSelf()));
}

int CProject_TapSettings::LoadMissingField(std::string_view name, std::string_view group,
                                           const std::string& value)
{
    if (group.empty() && name == "Miss Tap Count In Game")
    {
        int count = 0;
        std::from_chars(value.data(), value.data() + value.size(), count);
        m_HighlightSwitchersOnMissTapCount = count;
        return 1;
    }
    return CHierarchyObject::LoadMissingField(name, group, value);
}

// ---- CRenderEffectsConfig -----------------------------------------------------------------

namespace
{
std::weak_ptr<CRenderEffectsConfig> s_CurrentRenderEffects;
} // namespace

bool CRenderEffectsConfig::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRenderEffectsConfig;
    // Only the word is stored; the eight channel flags are views of its bits.
    OX_PROJECT_FIELD(type, C, m_AllChannels, "Creepy", "All Channels",
                     PFF_HIDDEN | CFF_NO_XML_ASSIGN | CFF_NO_XML);
    for (uint32_t bit = 0; bit < 8; ++bit)
    {
        const std::string name = "Allow For Channel " + std::to_string(bit);
        type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(
            MakeFieldKey(type->GetName(), "Creepy", name), offsetof(C, m_AllChannels), 1u << bit))
            << FieldFlags{PFF_NOT_SAVED};
    }
    return true;
}

std::shared_ptr<CRenderEffectsConfig> CRenderEffectsConfig::GetCurrent()
{
    return s_CurrentRenderEffects.lock();
}

void CRenderEffectsConfig::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (s_CurrentRenderEffects.expired())
        s_CurrentRenderEffects = std::static_pointer_cast<CRenderEffectsConfig>(GetSelf());
}
} // namespace ox
