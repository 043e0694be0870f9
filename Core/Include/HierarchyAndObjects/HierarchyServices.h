#pragma once

// What the object model asks of the engine around it (the engine core, its
// renderer, input, cursor and reporting). The engine core fills this in when
// it starts; until then, and in tests, the defaults answer as a running
// headless engine would: no renderer, the pointer always inside the game.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ox
{
class CHierarchyObject;
class IGfxRenderer;
class ISoundInstance;
class IFileSystem;

struct SHierarchyServices
{
    // The engine core exists: objects initialised in a hierarchy are alive.
    // Hierarchies are only made inside a running engine (or a test host that
    // stands for one); the core clears it while it is shut down.
    bool m_CoreExists = true;
    // The renderer front end that 2-D objects create their drawables with.
    IGfxRenderer* m_Renderer = nullptr;
    // A console or TV platform (no pointer outside the game area there).
    bool m_ConsoleOrTVPlatform = false;
    // The pointer lies outside the game area and the cursor is not of the
    // kind that still hit-tests (kind 2): hit tests answer nothing.
    std::function<bool()> m_PointerBlocked;
    // The input's active-widget filter: whether a widget may take input now.
    std::function<bool(const CHierarchyObject&)> m_ActiveWidgetFilter;
    // The widgets input manager forgets an object being destroyed.
    std::function<void(const CHierarchyObject&)> m_ForgetInputObject;
    // Pointer, key and gesture state start afresh (fast forward).
    std::function<void()> m_ResetInputState;
    // The reporting service learns that the main menu is shown.
    std::function<void()> m_MainMenuShown;
    // Shows the error and asks the host to close the application.
    std::function<void(const char*)> m_RequestQuit;
    // The current project (the owner of the game's hierarchies), if any.
    std::function<std::shared_ptr<CHierarchyObject>()> m_CurrentProject;
    // The renderer's frame, asked only while m_Renderer is set: its state
    // switch, turned on before the hierarchies pre-render, and the drawing of
    // the frame once their scenes have drawn themselves, which answers the
    // renderer's count.
    std::function<void()> m_RendererStateOn;
    std::function<uint32_t()> m_RenderFrame;
    // The sound manager's play by name (name, reuse a playing instance): a
    // reference to the playing sound, empty when nothing plays.
    std::function<std::weak_ptr<ISoundInstance>(const std::string&, bool)> m_PlaySoundByName;
    // Ends the character comment that may be showing (immediate, second).
    std::function<void(bool, bool)> m_EndCurrentComment;
    // The file system that hierarchy files are read from and written to.
    IFileSystem* m_FileSystem = nullptr;
    // The locale system's key test: whether the loaded dictionaries hold a
    // text for the key. Without it no key is known.
    std::function<bool(const std::string&)> m_LocaleHasKey;
};

// The process-wide services; change them only while no hierarchy works.
SHierarchyServices& HierarchyServices();
} // namespace ox
