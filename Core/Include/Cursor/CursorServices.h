#pragma once

// What the cursor asks of the engine around it (the engine core, its file
// system, JSON, renderer, atlases and input). The engine core fills this in
// when it starts; until then, and in tests, nothing answers: no platform
// cursor, no images, no renderer.

#include "Utilities/MathTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace ox
{
class ICursorImpl;
class ICursor;
class IFileSystem;
class IVellImageParser;

struct SCursorServices
{
    // The engine's file system.
    std::function<std::shared_ptr<IFileSystem>()> m_FileSystem;
    // A new ".vellimage" parser for each use.
    std::function<std::shared_ptr<IVellImageParser>()> m_CreateImageParser;
    // The merged game JSON's string of a key; empty when missing.
    std::function<std::string(const std::string&)> m_JsonString;
    // The renderer's pixel size of a texture by name; false when unknown.
    std::function<bool(const std::string&, int32_t&, int32_t&)> m_TextureSize;
    // The texture atlases hold a texture of that name.
    std::function<bool(const std::string&)> m_AtlasHasTexture;
    // The engine core's start-up flag for running without a platform cursor.
    bool m_NoPlatformCursor = false;
    // A mobile platform or input emulation: the simulator cursor stands in.
    std::function<bool()> m_UseSimulatorCursor;
    // The platform's own implementation (the desktop window's cursor).
    std::function<std::shared_ptr<ICursorImpl>()> m_CreatePlatformImpl;
    // The platform's system hand, which the simulator implementation shows
    // once when it is made; the platform gives it with its implementation.
    std::function<void()> m_ShowSimulatorHand;
    // The cursor, for the presets and the cursor object.
    std::function<std::shared_ptr<ICursor>()> m_Cursor;
    // The renderer's software-cursor drawable (empty clears it) and its pivot.
    std::function<void(const std::shared_ptr<void>&)> m_SetOverlaySource;
    std::function<void(const vec2&)> m_SetOverlayOffset;
    // Where the cursor object goes: the pointer in game coordinates, false
    // without an input object.
    std::function<bool(vec2&)> m_PointerPosition;
};

// The process-wide services; change them only while no cursor works.
SCursorServices& CursorServices();
} // namespace ox
