// "achiev": the game's own achievements and those of the platform services
// behind the feature pack.

#include "CommandRegistration.h"
#include "Console/CommandClasses.h"
#include "Console/ConsoleServices.h"
#include "Core/Vell.h"
#include "Core/VellEnums.h"
#include "ProjectObjects/Project.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <vector>

namespace ox
{
namespace
{
struct SProviders
{
    std::vector<int32_t> m_Values;
    bool m_All = false;
};

SProviders ParseProviders(const std::string& word)
{
    SProviders providers;
    ParseCredentialsWords(Util::ToLowerUtf8(word), providers.m_Values, providers.m_All);
    return providers;
}

std::shared_ptr<IFeaturePack> CoreFeaturePack()
{
    CVell* core = ConsoleCore();
    return core ? core->GetFeaturePack() : nullptr;
}
} // namespace

void CAchievementsExec::list()
{
    static const char* const kFunction = "ox::CAchievementsExec::list";
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    std::vector<SConsoleAchievement> achievements;
    const EConsoleAchievementList state = ConsoleServices().m_ListAchievements
                                              ? ConsoleServices().m_ListAchievements(*project, achievements)
                                              : CAL_NO_SETTINGS;
    if (state == CAL_NO_SETTINGS)
    {
        OX_LOG_ERROR(kFunction, 0, "GetProjectAchievements returned null !");
        return;
    }
    if (state == CAL_NO_CONTAINER)
    {
        OX_LOG_ERROR(kFunction, 0, "GetContainer returned null !");
        return;
    }
    OX_LOG_INFO(kFunction, 0, "Listing achievements : ");
    const int count = static_cast<int>(achievements.size());
    for (int i = 0; i < count; ++i)
    {
        const SConsoleAchievement& achievement = achievements[static_cast<size_t>(i)];
        OX_LOG_INFO(kFunction, 0,
                    "  [%02d/%02d] = IsValid = %d , IsCompleted = %d , Progress = %f , Name = %s", i + 1,
                    count, achievement.m_Valid ? 1 : 0, achievement.m_Completed ? 1 : 0,
                    static_cast<double>(achievement.m_Progress), achievement.m_Name.c_str());
    }
}

void CAchievementsExec::gain()
{
    gain("all");
}

void CAchievementsExec::gain(const std::string& word)
{
    static const char* const kFunction = "ox::CAchievementsExec::gain";
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    const SProviders providers = ParseProviders(word);
    if (providers.m_All)
    {
        // The game's own achievements only: the platform services keep theirs.
        if (ConsoleServices().m_CompleteAllAchievements)
            ConsoleServices().m_CompleteAllAchievements(*project);
        OX_LOG_DEBUG(kFunction, 0, "gain: All achievements collected");
        return;
    }
    std::shared_ptr<IFeaturePack> pack = CoreFeaturePack();
    if (!pack)
    {
        OX_LOG_ERROR(kFunction, 0, "gain: Feature Pack does not exists.");
        return;
    }
    for (int32_t provider : providers.m_Values)
    {
        if (ConsoleServices().m_UnlockProviderAchievements &&
            ConsoleServices().m_UnlockProviderAchievements(*pack, provider))
            OX_LOG_DEBUG(kFunction, 0, "gain: All achievements for '%s' collected",
                         Credentials::ToString(provider).c_str());
    }
}

void CAchievementsExec::clear()
{
    clear("all");
}

void CAchievementsExec::clear(const std::string& word)
{
    static const char* const kFunction = "ox::CAchievementsExec::clear";
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    const SConsoleServices& services = ConsoleServices();
    const std::string lower = Util::ToLowerUtf8(word);
    const SProviders providers = ParseProviders(word);
    if ((providers.m_All || lower == "local") && services.m_ClearAchievements)
        services.m_ClearAchievements(*project);
    if (providers.m_All || lower == "global")
    {
        if (services.m_ClearGlobalAchievements)
            services.m_ClearGlobalAchievements();
        if (services.m_ClearAchievements)
            services.m_ClearAchievements(*project);
    }
    std::shared_ptr<IFeaturePack> pack = CoreFeaturePack();
    if (!pack)
    {
        OX_LOG_ERROR(kFunction, 0, "Cannot clear achievements. Feature Pack does not exists.");
        return;
    }
    for (int32_t provider : providers.m_Values)
    {
        if (services.m_ResetProviderAchievements)
            services.m_ResetProviderAchievements(*pack, provider);
    }
}

OX_RTTI_IMPLEMENT(CAchievementsExec, "CAchievementsExec", console::kCommandClassFlags)

bool CAchievementsExec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using console::AddCommand;
    type->SetAliasName("achiev");
    AddCommand<void()>(type, "list", &list);
    AddCommand<void()>(type, "gain", &gain);
    AddCommand<void(const std::string&)>(type, "gain", &gain);
    AddCommand<void()>(type, "clear", &clear, "clr");
    AddCommand<void(const std::string&)>(type, "clear", &clear, "clr");
    return true;
}
} // namespace ox
