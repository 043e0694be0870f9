// "music": switches the music manager on and off.

#include "Audio/Music/MusicManager.h"
#include "CommandRegistration.h"
#include "Console/CommandClasses.h"
#include "Console/ConsoleServices.h"
#include "Core/Vell.h"

namespace ox
{
namespace
{
std::shared_ptr<CMusicManager> MusicManager()
{
    CVell* core = ConsoleCore();
    return core ? core->GetMusicManager() : nullptr;
}
} // namespace

void CMusicExec::enable()
{
    if (std::shared_ptr<CMusicManager> music = MusicManager())
        music->EnableMusic();
}

void CMusicExec::disable()
{
    if (std::shared_ptr<CMusicManager> music = MusicManager())
        music->DisableMusic();
}

OX_RTTI_IMPLEMENT(CMusicExec, "CMusicExec", console::kCommandClassFlags)

bool CMusicExec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using console::AddCommand;
    type->SetAliasName("music");
    AddCommand<void()>(type, "enable", &enable);
    AddCommand<void()>(type, "disable", &disable);
    return true;
}
} // namespace ox
