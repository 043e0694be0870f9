#pragma once

// The developer GUI on the screen: the drawable owns one GUI context and its
// font atlas. Its holder makes the context current and runs the GUI frame;
// the drawable draws the GUI's last draw data. Textures the GUI shows are
// named by opaque identifiers (null: no texture).

#include "Interfaces/2D/IGfxObject2D.h"

#include <cstdint>

struct ImGuiContext;

namespace ox
{
class IGfxUI2D : public IGfxObject2D
{
public:
    // Pixel formats of CreateTexture.
    static constexpr int FORMAT_RGBA32 = 1;
    static constexpr int FORMAT_ALPHA8 = 2;

    virtual ImGuiContext* GetContext() = 0;
    virtual ImGuiContext* GetContext() const = 0;
    // A texture file by name; null when it cannot be loaded.
    virtual void* LoadTexture(const char* name, uint32_t length) = 0;
    // A texture from pixels, rows top to bottom; null for bad arguments.
    virtual void* CreateTexture(const void* pixels, int32_t width, int32_t height, int format) = 0;
    virtual void DestroyTexture(void* textureId) = 0;
};
} // namespace ox
