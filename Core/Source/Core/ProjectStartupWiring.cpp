#include "ProjectStartupWiring.h"

#include "Audio/SoundManager.h"
#include "Config/IConfig.h"
#include "Core/Reporting.h"
#include "Core/Vell.h"
#include "Cursor/Cursor.h"
#include "Cursor/ICursor.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "Input/IActiveWidgetsFilter.h"
#include "Input/IInput.h"
#include "Input/IWidgetsInputManager.h"
#include "Input/TouchGrabManager.h"
#include "Input/WidgetsInputManager.h"
#include "Platform/Host.h"
#include "ProjectObjects/ProjectServices.h"
#include "VellState.h"
#include "Widgets/Widget.h"
#include "JSON/IJSONManager.h"

namespace ox
{
namespace
{
std::shared_ptr<IWidgetsInputManager> WidgetsInput()
{
    const std::shared_ptr<IInput>& input = VellState().m_Input;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

IActiveWidgetsFilter* WidgetsFilter()
{
    const std::shared_ptr<IWidgetsInputManager> widgets = WidgetsInput();
    return widgets ? widgets->GetActiveWidgetsFilter() : nullptr;
}

// The widgets input manager's key listeners (the project's Insert key).
void FillKeyListenerServices(SProjectServices& project)
{
    project.m_AddKeyboardListener = [](const std::shared_ptr<CHierarchyObject>& listener, int key)
    {
        const std::shared_ptr<IWidgetsInputManager> widgets = WidgetsInput();
        if (!widgets || !listener)
            return;
        // Registered once however often the project loads.
        widgets->RemoveInputListener(listener);
        widgets->AddInputListener(listener, {static_cast<EGestureType>(key)});
    };
    project.m_RemoveKeyboardListener = [](const std::shared_ptr<CHierarchyObject>& listener, int)
    {
        if (const std::shared_ptr<IWidgetsInputManager> widgets = WidgetsInput())
            widgets->RemoveInputListener(listener);
    };
}

// The input state, the widgets filter and the cursor layers as the project's
// frame and its dialogs use them.
void FillInputServices(SProjectServices& project)
{
    project.m_UpdateInput = [](const std::shared_ptr<CHierarchy>& structure, float)
    {
        if (const std::shared_ptr<IInput>& input = VellState().m_Input)
            input->Update(structure);
    };
    project.m_KeyJustReleased = [](int key)
    {
        const std::shared_ptr<IInput>& input = VellState().m_Input;
        return input && input->WasJustReleased(key);
    };
    project.m_ModifierMask = []
    {
        const std::shared_ptr<IInput>& input = VellState().m_Input;
        return input ? input->GetModifiers() : 0u;
    };
    project.m_PointerInGameArea = []
    {
        const std::shared_ptr<IInput>& input = VellState().m_Input;
        return input && input->IsCursorInWindow();
    };
    project.m_ClearActiveWidgetFilter = []
    {
        if (IActiveWidgetsFilter* filter = WidgetsFilter())
            filter->ClearAll();
    };
    // The filter's one switch: set while a game content runs, cleared when
    // it is unloaded or the last dialog of a game goes.
    project.m_SetActiveWidgetFilterMode = [](int mode)
    {
        if (IActiveWidgetsFilter* filter = WidgetsFilter())
            filter->SetForceNoFilter(mode != 0);
    };
    project.m_ClearFilterSwitchFlag = []
    {
        if (IActiveWidgetsFilter* filter = WidgetsFilter())
            filter->SetForceNoFilter(false);
    };
    // What the player holds: the widget picked up by touch (no inventory
    // drags one yet).
    project.m_HeldObjects = []
    {
        std::vector<std::shared_ptr<CHierarchyObject>> held;
        const auto widgets = std::dynamic_pointer_cast<CWidgetsInputManager>(WidgetsInput());
        const std::shared_ptr<CTouchGrabManager> grabs = widgets ? widgets->GetTouchGrabManager() : nullptr;
        if (std::shared_ptr<CWidget> widget = grabs ? grabs->GetHeldWidget() : nullptr)
            held.push_back(std::move(widget));
        return held;
    };
    FillKeyListenerServices(project);
    // A dialog that opens ends whatever gesture was under way.
    project.m_CancelCurrentInput = []
    {
        const std::shared_ptr<IInput>& input = VellState().m_Input;
        if (const std::shared_ptr<IWidgetsInputManager> widgets =
                input ? input->GetWidgetsInputManager() : nullptr)
            widgets->RequestReset();
    };
    project.m_PauseGameSounds = [](bool pause)
    {
        if (const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager)
            sounds->SetSoundsPaused(pause);
    };
    // While a dialog is open only widgets take input.
    project.m_DialogInputFilter = [](bool dialogOpen)
    {
        IActiveWidgetsFilter* filter = WidgetsFilter();
        if (!filter)
            return;
        if (dialogOpen)
            filter->AllowClass("CWidget", EInputPriority::DIALOG);
        else
            filter->ClearPriority(EInputPriority::DIALOG);
    };
    // An empty name withdraws the layer's cursor.
    project.m_SetNamedCursor = [](int layer, const std::string& name)
    {
        if (const std::shared_ptr<ICursor>& cursor = VellState().m_Cursor)
            cursor->SetCursorByName(layer, name);
    };
    project.m_UpdateCursor = [](float delta)
    {
        if (auto cursor = std::dynamic_pointer_cast<CCursor>(VellState().m_Cursor))
            cursor->Update(delta);
    };
}

// The host's window modes and exit code.
void FillHostServices(CVell& core, SProjectServices& project)
{
    project.m_WindowModes = [&core]
    {
        std::vector<int> modes;
        if (IHost* host = core.GetHost())
            host->GetWindowModes(modes);
        return modes;
    };
    project.m_WindowMode = [&core]
    {
        IHost* host = core.GetHost();
        return host ? static_cast<int>(host->GetWindowMode()) : 0;
    };
    project.m_SetWindowMode = [&core](int mode)
    {
        if (IHost* host = core.GetHost())
            host->SetWindowMode(static_cast<EWindowMode>(mode));
    };
    project.m_SetExitCode = [&core](int code)
    {
        if (IHost* host = core.GetHost())
            host->SetExitCode(code);
    };
    // The project is one mute source of the audio device.
    static const char kProjectMuteSource = 0;
    project.m_AddMuteSource = [&core](float fade) { core.RequestAudioMute(&kProjectMuteSource, fade); };
    project.m_RemoveMuteSource = [&core](float fade) { core.ReleaseAudioMute(&kProjectMuteSource, fade); };
}
} // namespace

void FillProjectStartupServices(CVell& core)
{
    SProjectServices& project = ProjectServices();
    project.m_ConfigText = [&core](std::string_view key)
    {
        std::string value;
        if (const std::shared_ptr<IConfig> config = core.GetConfig())
            config->GetString(key, value);
        return value;
    };
    if (!project.m_JsonString)
    {
        project.m_JsonString = [&core](std::string_view key)
        {
            std::string value;
            if (const std::shared_ptr<IJSONManager> json = core.GetJSONManager())
                json->GetString(key, value);
            return value;
        };
    }
    project.m_SetFeaturePackValue = [](const char* name, const char* value)
    { SetFeaturePackServiceValue(name, value, 0); };
    FillInputServices(project);
    FillHostServices(core, project);
}
} // namespace ox
