#pragma once

// What the engine draws into: the game window or a render texture. Targets
// keep what must outlive a change of back end and wrap a low-level target of
// the running one.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class CGfxRenderTarget;
class CGfxRenderWindow;
class CGfxRenderTexture;

class IGfxRenderTarget
{
public:
    virtual ~IGfxRenderTarget() = default;
    virtual bool ReservedAttach(std::shared_ptr<void> value) = 0;
    virtual bool ReservedDetach(std::shared_ptr<void> value) = 0;
    virtual bool ReservedDetachAll() = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    // Takes part in the coming frame (false without a renderer).
    virtual bool QueueForRender() = 0;
    virtual bool GetOverlayEnabled() const = 0;
    virtual bool SetOverlayEnabled(bool enabled) = 0;
    virtual uint32_t GetRotation() const = 0;
    // Quarter turns of the output (windows only).
    virtual bool SetRotation(uint32_t rotation) = 0;
    virtual bool IsValid() const = 0;
    virtual const CGfxRenderTarget* AsRenderTarget() const = 0;
    virtual CGfxRenderTarget* AsRenderTarget() = 0;
    virtual const CGfxRenderWindow* AsRenderWindow() const = 0;
    virtual CGfxRenderWindow* AsRenderWindow() = 0;
    virtual const CGfxRenderTexture* AsRenderTexture() const = 0;
    virtual CGfxRenderTexture* AsRenderTexture() = 0;
};

class IGfxRenderWindow : public virtual IGfxRenderTarget
{
public:
    // Pointer-sized: the host's native window (0: the default window).
    virtual void* GetWindowHandle() const = 0;
    virtual bool SetWindowHandle(void* handle) = 0;
    virtual bool Resize(uint32_t width, uint32_t height) = 0;
};

class IGfxRenderTexture : public virtual IGfxRenderTarget
{
public:
    virtual const std::string& GetName() const = 0;
    virtual bool SetViewMatrix(const matrix4& view) = 0;
    virtual bool LoadResources() = 0;
    virtual bool ReleaseResources() = 0;
    virtual bool IsLoaded() const = 0;
};
} // namespace ox
