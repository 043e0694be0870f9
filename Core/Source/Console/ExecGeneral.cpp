// The general console commands: help, identifiers, screen and frame-limit
// information, game speed, saving, map jumps, language, developer flags,
// hierarchy dumps, background simulation and leaving the game; and the
// registration of every word of the class.

#include "Atlas/IVellAtlasManager.h"
#include "CommandRegistration.h"
#include "Console/CommandClasses.h"
#include "Console/ConsoleServices.h"
#include "Console/Exec.h"
#include "Core/CoreServices.h"
#include "Core/Vell.h"
#include "Core/VellEnums.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxRenderTarget.h"
#include "Localization/ILocaleSystem.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "ProjectObjects/Project.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TypeInfo.h"
#include "Utilities/Log.h"
#include "Utilities/UniqueIds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ox
{
namespace
{
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 11;
constexpr int kVersionPatch = 8;

// The developer flag values that "debug" and "helpers" toggle.
constexpr uint32_t kDebugMask = 1 | 2 | 4 | 8;
constexpr uint32_t kHelpersMask = 1 | 2;

// The console lists what may be called with text arguments.
constexpr uint32_t kListedFlag = FF_CONSOLE;

// One "    [%02d] = %s" line for each descriptor of the class that passes.
template <class Filter> void ListCommands(const CClassTypeInfo& type, Filter filter)
{
    int number = 0;
    for (size_t i = 0, count = type.GetFunctionsCount(); i < count; ++i)
    {
        std::shared_ptr<CFunctionDef> function = type.GetFunction(i);
        if (!function || (function->GetFunctionFlags() & kListedFlag) == 0 || !filter(*function))
            continue;
        OX_LOG_INFO("ox::exec::help", 0, "    [%02d] = %s", number++,
                    exec::FormatSignature(*function).c_str());
    }
}

bool IsStatic(const CFunctionDef& function)
{
    return function.IsStatic();
}

bool Any(const CFunctionDef&)
{
    return true;
}

void LogFrameLimit(IHost& host)
{
    const int32_t mode = host.GetFrameLimit();
    if (mode != 0)
        OX_LOG_INFO("ox::exec::framelimit", 0, "    [frame limit] current: %s", FrameLimitToString(mode));
    else
        OX_LOG_INFO("ox::exec::framelimit", 0, "    [frame limit] current: %s (%s)", FrameLimitToString(0),
                    FrameLimitToString(host.GetDefaultFrameLimit()));
}

CGfxRenderer* CoreRenderer()
{
    CVell* core = ConsoleCore();
    std::shared_ptr<IGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    return dynamic_cast<CGfxRenderer*>(renderer.get());
}
} // namespace

std::string exec::FormatSignature(const CFunctionDef& function)
{
    std::string text = function.GetName() + "(";
    const uint32_t count = function.GetArgsCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        text += i == 0 ? " " : " , ";
        const TypeReference* argument = function.GetArgType(i);
        std::shared_ptr<CTypeInfo> type = argument ? argument->m_Type.lock() : nullptr;
        if (!type)
            text += "<unknown>";
        else if (type->GetName() == "char" && (argument->m_Qualifier & TQ_POINTER) != 0)
            text += "string";
        else
            text += type->GetName();
    }
    text += count > 0 ? " )" : ")";
    if (!function.GetDescription().empty())
        text += " - " + function.GetDescription();
    return text;
}

void exec::help()
{
    help("");
}

void exec::help(const char* typeName)
{
    static const char* const kFunction = "ox::exec::help";
    OX_LOG_INFO(kFunction, 0, "Ostra CE v%d.%d.%d in-game console help", kVersionMajor, kVersionMinor,
                kVersionPatch);
    OX_LOG_INFO(kFunction, 0, "    available global commands: ");
    ListCommands(*GetStaticTypeInfoRaw(), IsStatic);
    if (std::shared_ptr<CHierarchyObject> object = GetCurrentObject())
    {
        OX_LOG_INFO(kFunction, 0, "    available commands for object '%s': ", object->GetName().c_str());
        if (std::shared_ptr<CClassTypeInfo> type = object->GetTypeInfo())
            ListCommands(*type, Any);
    }
    if (*typeName == 0)
        return;
    if (std::shared_ptr<CClassTypeInfo> type = FindClassByName(typeName, true))
    {
        OX_LOG_INFO(kFunction, 0, "    available static commands for type '%s': ", type->GetName().c_str());
        ListCommands(*type, IsStatic);
    }
}

void exec::aid()
{
    OX_LOG_INFO("ox::exec::aid", 0, "    [aid] unique application id: %s",
                Util::GetUniqueApplicationId().c_str());
}

void exec::uid()
{
    OX_LOG_INFO("ox::exec::uid", 0, "    [uid] unique device id: %s", Util::GetUniqueDeviceId().c_str());
}

void exec::vid()
{
    OX_LOG_INFO("ox::exec::vid", 0, "    [vid] unique vendor id: %s", Util::GetUniqueVendorId().c_str());
}

void exec::getscreeninfo()
{
    static const char* const kFunction = "ox::exec::getscreeninfo";
    OX_LOG_INFO(kFunction, 0, "getscreeninfo:");
    if (IHost* host = GetHost())
        OX_LOG_INFO(kFunction, 0, "    host reporting screen resolution as: %dx%d", host->GetClientWidth(),
                    host->GetClientHeight());
    if (CGfxRenderer* renderer = CoreRenderer())
    {
        if (std::shared_ptr<IGfxRenderWindow> target = renderer->GetScreenTarget())
            OX_LOG_INFO(kFunction, 0, "    renderer reporting screen resolution as: %dx%d",
                        static_cast<int>(target->GetWidth()), static_cast<int>(target->GetHeight()));
    }
    const float dpi = ConsoleServices().m_GetDPI ? ConsoleServices().m_GetDPI() : 0.0f;
    if (dpi != 0.0f)
        OX_LOG_INFO(kFunction, 0, "    reported DPI is: %f", static_cast<double>(dpi));
}

void exec::framelimit()
{
    IHost* host = GetHost();
    if (!host)
    {
        OX_LOG_ERROR("ox::exec::framelimit", 0, "    [frame limit] unable to execute: missing host");
        return;
    }
    LogFrameLimit(*host);
}

void exec::framelimit(int32_t limit)
{
    IHost* host = GetHost();
    if (!host)
    {
        OX_LOG_ERROR("ox::exec::framelimit", 0, "    [frame limit] unable to execute: missing host");
        return;
    }
    int32_t mode = -1;
    if (limit < 0)
        mode = 0;
    else if (limit == 0)
        mode = 3;
    else if (limit == 30)
        mode = 1;
    else if (limit == 60)
        mode = 2;
    if (mode < 0 || !host->SetFrameLimit(mode))
    {
        OX_LOG_ERROR("ox::exec::framelimit", 0, "    [frame limit] error: '%d' is not recognized frame limit",
                     limit);
        return;
    }
    LogFrameLimit(*host);
}

void exec::setgamespeed(float factor)
{
    // "nan" is a number text: it must not reach the frame's time step.
    if (std::isnan(factor) || factor < 0.0f)
        factor = 0.0f;
    else if (factor > 10.0f)
        factor = 10.0f;
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project || !ConsoleServices().m_SetGameSpeed)
        return;
    ConsoleServices().m_SetGameSpeed(*project, factor);
    OX_LOG_INFO("ox::exec::setgamespeed", 0, "setgamespeed : game speed set to %f",
                static_cast<double>(factor));
}

void exec::getgamespeed()
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (project && ConsoleServices().m_GetGameSpeed)
        OX_LOG_INFO("ox::exec::getgamespeed", 0, "setgamespeed : current game speed is %f",
                    static_cast<double>(ConsoleServices().m_GetGameSpeed(*project)));
}

void exec::savegame()
{
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        project->RequestSaveGame();
}

void exec::map(const char* cheat)
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (project && *cheat != 0)
        project->SwitchToMapByCheat(cheat);
}

void exec::savehierarchy()
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (project && ConsoleServices().m_CreateHierarchyDump)
        ConsoleServices().m_CreateHierarchyDump(*project, nullptr);
}

void exec::savehierarchy(const char* fileName)
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (project && ConsoleServices().m_CreateHierarchyDump)
        ConsoleServices().m_CreateHierarchyDump(*project, fileName);
}

void exec::sleepandresume()
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    OX_LOG_INFO("ox::exec::sleepandresume", 0, "sleepandresume: Simulate enter background and resume.");
    if (ConsoleServices().m_EnterBackground)
        ConsoleServices().m_EnterBackground(*project, true, true, false);
    if (ConsoleServices().m_EnterForeground)
        ConsoleServices().m_EnterForeground(*project, true);
}

void exec::language(const char* language)
{
    CVell* core = ConsoleCore();
    if (!core)
        return;
    if (std::shared_ptr<IFileSystem> files = core->GetFileSystem())
        files->SetLanguage(language);
    if (std::shared_ptr<ILocaleSystem> locale = core->GetLocaleSystem())
        locale->LoadDictionaries("");
    if (std::shared_ptr<IVellAtlasManager> atlases = core->GetAtlasManager())
        atlases->LoadAtlases();
    // Only the hierarchy the console stands in gets the new language's resources.
    std::shared_ptr<CHierarchyObject> object = GetCurrentObject();
    std::shared_ptr<CHierarchy> hierarchy = object ? object->GetHierarchy() : nullptr;
    if (!hierarchy)
        return;
    hierarchy->UnloadResources();
    if (CGfxRenderer* renderer = CoreRenderer())
        renderer->FreeUnusedResources(true);
    hierarchy->LoadResources();
}

void exec::debug()
{
    if (HasDebugFlags(kDebugMask))
        ClearDebugFlags(kDebugMask);
    else
        SetDebugFlags(kDebugMask);
}

void exec::helpers()
{
    if (HasDebugFlags(kHelpersMask))
        ClearDebugFlags(2);
    else
        SetDebugFlags(kHelpersMask);
}

void exec::achievlog()
{
    CAchievementsExec::list();
}

void exec::mem()
{
    OX_LOG_WARNING("ox::exec::mem", 2, "Ostra has not been compiled with mem manager");
}

void exec::genscrns(const char* name)
{
    (void)name;
}

void exec::exit()
{
    CVell* core = ConsoleCore();
    IHost* host = core ? core->GetHost() : nullptr;
    // Without a host there is no window to close.
    if (host)
        Util::PostQuitToHost(host);
}

void exec::crashgame()
{
    static const char* const kFunction = "ox::exec::crashgame";
    OX_LOG_ERROR(kFunction, 0, "crashgame called ! an invalid pointer operation will be executed now !");
    // The fatal path: the stack is logged and the process ends without saving.
    OX_LOG_ERROR(kFunction, 0, "%s", Util::GetCallStack(15).c_str());
    std::abort();
}

OX_RTTI_IMPLEMENT(exec, "exec", console::kCommandClassFlags)

bool exec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using console::AddCommand;
    using Text = const char*;
    AddCommand<void(Text)>(type, "cd", &cd);
    AddCommand<void()>(type, "cdm", &cdm);
    AddCommand<void(vec2)>(type, "cdm", &cdm);
    AddCommand<void(int32_t)>(type, "cdi", &cdi);
    AddCommand<void()>(type, "ls", &ls);
    AddCommand<void(int32_t)>(type, "ls", &ls);
    AddCommand<void()>(type, "rm", &rm);
    AddCommand<void(Text)>(type, "rm", &rm);
    AddCommand<void(int32_t)>(type, "rmi", &rmi);
    AddCommand<void()>(type, "listp", &listp);
    AddCommand<void()>(type, "getallp", &getallp);
    AddCommand<void(Text)>(type, "getallp", &getallp);
    AddCommand<void(Text)>(type, "getp", &getp);
    AddCommand<void(Text, Text)>(type, "getp", &getp);
    AddCommand<void(Text, Text, Text)>(type, "getp", &getp);
    AddCommand<void(Text, Text, Text, Text)>(type, "getp", &getp);
    AddCommand<void(Text, Text)>(type, "setp", &setp);
    AddCommand<void(Text, Text, Text)>(type, "setp", &setp);
    AddCommand<void(Text, Text, Text, Text)>(type, "setp", &setp);
    AddCommand<void(Text, Text, Text, Text, Text)>(type, "setp", &setp);
    AddCommand<void()>(type, "savegame", &savegame);
    AddCommand<void(Text)>(type, "map", &map);
    AddCommand<void(Text)>(type, "language", &language);
    AddCommand<void()>(type, "mem", &mem);
    AddCommand<void()>(type, "help", &help);
    AddCommand<void(Text)>(type, "help", &help);
    AddCommand<void()>(type, "debug", &debug);
    AddCommand<void()>(type, "helpers", &helpers);
    AddCommand<void()>(type, "exit", &exit);
    AddCommand<void()>(type, "achievlog", &achievlog);
    AddCommand<void()>(type, "crashgame", &crashgame);
    AddCommand<void()>(type, "sleepandresume", &sleepandresume);
    AddCommand<void()>(type, "savehierarchy", &savehierarchy, "saveh");
    AddCommand<void(Text)>(type, "savehierarchy", &savehierarchy, "saveh");
    AddCommand<void(float)>(type, "setgamespeed", &setgamespeed);
    AddCommand<void()>(type, "getgamespeed", &getgamespeed);
    AddCommand<void(Text)>(type, "genscrns", &genscrns);
    AddCommand<void(Text)>(type, "create", &create);
    AddCommand<void(Text, Text)>(type, "create", &create);
    AddCommand<void()>(type, "getscreeninfo", &getscreeninfo);
    AddCommand<void(int32_t)>(type, "framelimit", &framelimit);
    AddCommand<void()>(type, "framelimit", &framelimit);
    AddCommand<void()>(type, "uid", &uid);
    AddCommand<void()>(type, "aid", &aid);
    AddCommand<void()>(type, "vid", &vid);
    return true;
}
} // namespace ox
