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
#include "Platform/Host.h"
#include "ProjectObjects/ProjectServices.h"
#include "VellState.h"
#include "JSON/IJSONManager.h"

namespace ox
{
namespace
{
IActiveWidgetsFilter* WidgetsFilter()
{
    const std::shared_ptr<IInput>& input = VellState().m_Input;
    const std::shared_ptr<IWidgetsInputManager> widgets = input ? input->GetWidgetsInputManager() : nullptr;
    return widgets ? widgets->GetActiveWidgetsFilter() : nullptr;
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
