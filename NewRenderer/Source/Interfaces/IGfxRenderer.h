#pragma once

// The graphics renderer as the engine's objects see it: the factories of the
// 2-D drawables and scenes, and the frame's draw-order counter. Each factory
// answers a new drawable, not yet owned, loaded or placed in a scene, or
// empty when that kind cannot be made.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IGfxObject2D;
class IGfxScene2D;
class IGfxViewport;
class IGfxRenderWindow;
class IGfxRenderTexture;
class IGfxImage;
class IGfxFont;
class IGfxShaderCustom2D;
class IGfxCustomMesh;
class IGfxUI2D;
class IGfxChart2D;
enum class ERendererKind : int32_t;

class IGfxRenderer
{
public:
    virtual ~IGfxRenderer() = default;
    virtual std::shared_ptr<IGfxViewport> CreateViewport() = 0;
    virtual std::shared_ptr<IGfxScene2D> CreateScene2D() = 0;
    virtual std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() = 0;
    // flags bit 0: the low-level texture keeps a copy across device resets.
    virtual std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, uint32_t width,
                                                                   uint32_t height, uint32_t flags) = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateImage2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateText2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateCustom2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateWideImage2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() = 0;
    virtual std::shared_ptr<IGfxShaderCustom2D> CreateShaderCustom2D() = 0;
    virtual std::shared_ptr<IGfxCustomMesh> CreateCustomMesh() = 0;
    // Empty when the GUI library gives no context.
    virtual std::shared_ptr<IGfxUI2D> CreateUI2D() = 0;
    virtual std::shared_ptr<IGfxChart2D> CreateChart2D() = 0;

    // ---- Developer output (texts in UTF-8; colours red, green, blue, alpha) ----
    // A text centred on a point, drawn in the next frame.
    virtual void PrintDebugTextCentered(const vec2& point, const std::string& text, const color& value,
                                        float scale) = 0;
    // A text of the column at the top left.
    virtual void PrintDebugText(const std::string& text, const color& value, float scale) = 0;
    virtual void AddDebugLine(const vec2& from, const vec2& to, const color& value) = 0;
    virtual bool ClearDebugOutput() = 0;
    virtual bool SetDebugFlag(uint32_t bits, bool on) = 0;
    virtual bool SetDebugFlags(uint32_t bits) = 0;
    virtual bool ClearDebugFlags(uint32_t bits) = 0;
    virtual bool ToggleDebugFlag(uint32_t bits) = 0;
    // True when any of the bits is set.
    virtual bool IsDebugFlagSet(uint32_t bits) const = 0;

    // The image of that name, loaded if needed; empty when it cannot be had.
    virtual std::shared_ptr<IGfxImage> GetImage(const std::string& name) = 0;
    // The font of that name; empty when there is none.
    virtual std::shared_ptr<IGfxFont> GetFont(const std::string& name) = 0;
    // Drops the images nothing holds a capture of.
    virtual bool PurgeImages() = 0;

    // Replaces the low-level renderer with one of that kind.
    virtual bool SwitchRenderer(ERendererKind kind) = 0;
    virtual bool GetVSync() const = 0;
    // True when the value changed on a running low-level renderer.
    virtual bool SetVSync(bool vsync) = 0;
    // The largest display mode of the adapter within the limits (widest
    // first, then tallest); false when none fits.
    virtual bool FindDisplayMode(int maxWidth, int maxHeight, int adapter, int& width, int& height) = 0;

    virtual uint32_t CalculateHash(uint32_t group, uint32_t priority) = 0;
    virtual std::shared_ptr<IGfxScene2D> GetOverlayScene() = 0;
    virtual std::shared_ptr<IGfxRenderWindow> GetMainWindow() = 0;

    // The draw-order counter: answers the current value, then advances it.
    virtual int NextId() = 0;
    virtual void SetNextId(int id) = 0;
};
} // namespace ox
