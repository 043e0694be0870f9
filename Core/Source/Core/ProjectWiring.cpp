#include "ProjectWiring.h"

#include "Audio/Music/MusicManager.h"
#include "Audio/SoundManager.h"
#include "Core/CoreServices.h"
#include "Core/Vell.h"
#include "Cursor/CursorObject.h"
#include "Cursor/ICursor.h"
#include "File/Steam/SteamImpl.h"
#include "FileSystem/IFileSystem.h"
#include "Input/IInput.h"
#include "Interfaces/GfxRenderer.h"
#include "Platform/Platform.h"
#include "ProjectObjects/ProjectServices.h"
#include "VellState.h"

namespace ox
{
void FillProjectServices(CVell& core)
{
    SProjectServices& project = ProjectServices();
    project.m_UpdateSound = [](float delta)
    {
        if (const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager)
            sounds->Update(delta);
    };
    project.m_UpdateMusic = [&core](float delta)
    {
        if (const std::shared_ptr<CMusicManager> music = core.GetMusicManager())
            music->Update(delta);
    };
    project.m_SoundCommand = [](const std::string& text)
    {
        if (const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager)
            sounds->ExecuteCommand(text);
    };
    project.m_MusicCommand = [&core](const std::string& text)
    {
        if (const std::shared_ptr<CMusicManager> music = core.GetMusicManager())
            music->ExecuteCommand(text);
    };
    project.m_StopAllSounds = []
    {
        if (const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager)
            sounds->StopAllSounds();
    };
    project.m_RendererCommand = [&core](const std::string& text)
    {
        if (auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(core.GetRenderer()))
            renderer->ExecuteCommand(text);
    };
    project.m_FreeRendererResources = [&core](bool full)
    {
        if (full)
            core.FreeRendererResources();
        else if (auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(core.GetRenderer()))
            renderer->FreeUnusedResources(false);
    };
    project.m_ResetInput = []
    {
        if (VellState().m_Input)
            VellState().m_Input->ResetInputState();
    };
    project.m_SetCursorObject = [](const std::shared_ptr<CHierarchyObject>& object)
    {
        if (VellState().m_Cursor)
            VellState().m_Cursor->SetCursorObject(std::dynamic_pointer_cast<CCursorObject>(object));
    };
    project.m_PostQuit = [&core] { Util::PostQuitToHost(core.GetHost()); };
    project.m_HasDebugFlags = [](uint32_t bits) { return HasDebugFlags(bits); };
    project.m_SetDebugFlags = [](uint32_t bits) { SetDebugFlags(bits); };
    project.m_ClearDebugFlags = [](uint32_t bits) { ClearDebugFlags(bits); };
    project.m_RootPaths = []
    {
        std::vector<std::string> roots;
        if (VellState().m_FileSystem)
            VellState().m_FileSystem->GetRootPaths(roots);
        return roots;
    };
    project.m_RunPlatformCallbacks = []
    {
        if (const std::shared_ptr<SteamImpl> steam = SteamImpl::Instance())
            steam->RunCallbacks();
    };
}

void ClearProjectServices()
{
    ProjectServices() = SProjectServices();
}
} // namespace ox
