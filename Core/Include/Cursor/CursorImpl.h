#pragma once

// The platform-independent part of a hardware cursor: it loads a request's
// image (a plain image file or a ".vellimage" of animation frames), cuts and
// tints the frames, asks the platform for one handle per frame, caches the
// result by image and hot spot, and steps the frames with the frame clock.

#include "Cursor/CursorInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ox
{
struct SImageData;

// A platform cursor handle; null is none.
using CursorHandle = void*;

struct SCursorFrames
{
    int32_t count = 0;
    // The last frame's size.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<CursorHandle> cursors;
    // Seconds per frame.
    std::vector<float> frameTimes;
};

struct SCursorKey
{
    std::string name;
    int32_t x = 0;
    int32_t y = 0;

    bool operator<(const SCursorKey& o) const
    {
        if (x != o.x)
            return x < o.x;
        if (y != o.y)
            return y < o.y;
        return name < o.name;
    }
};

// One frame's pixels: one word per pixel, rows from the top, alpha in bits
// 24-31, blue 16-23, green 8-15, red 0-7.
struct SCursorImage
{
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    // Pixels from the top-left corner.
    int32_t hotSpotX = 0;
    int32_t hotSpotY = 0;
};

class ICursorImpl
{
public:
    ICursorImpl() = default;
    virtual ~ICursorImpl() = default;
    ICursorImpl(const ICursorImpl&) = delete;
    ICursorImpl& operator=(const ICursorImpl&) = delete;

    // Builds (or takes from the cache) the request's frames and shows them.
    virtual bool SetCursor(const SCursorInfo& info);
    virtual void ReapplyCursor() {}
    virtual void PlatformHook() {}
    virtual int32_t QueryPlatformHook() { return 0; }
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() = 0;
    virtual int32_t GetMaxCursorWidth() = 0;
    virtual int32_t GetMaxCursorHeight() = 0;
    virtual void SetSystemCursor() = 0;
    virtual void SetCursorHandle(CursorHandle handle) = 0;
    virtual CursorHandle CreateCursor(const SCursorImage& image) = 0;

    void SetCursorFrames(const SCursorFrames& frames);
    // The animation step.
    void Update(float delta);
    // Shows the system arrow (or hand) with no animation.
    void EnterSystemCursor();

    bool IsSystemCursor() const { return m_SystemCursor; }
    const SCursorFrames& GetCurrentFrames() const { return m_CurrentFrames; }
    int32_t GetCurrentFrame() const { return m_CurrentFrame; }
    float GetFrameTime() const { return m_FrameTime; }

    // The key of an image and a hot spot (each component + 0.5, truncated).
    static SCursorKey MakeKey(const std::string& image, const vec2& hotSpot);
    // Decoded image data by extension ("bmp", "dds", "png", "jpg", exactly);
    // empty for a missing file or another extension.
    static std::shared_ptr<SImageData> LoadCursorImageFile(const std::string& fileName);
    // Cuts the rectangle (fractions of the image, clamped to 0..1) and tints
    // it; false for an empty frame, an image of no size or an unknown pixel
    // size.
    static bool ExtractFrame(const SImageData& image, float left, float top, float right, float bottom,
                             SCursorImage& frame, const color& tint);

private:
    std::map<SCursorKey, SCursorFrames> m_Cache;
    std::set<SCursorKey> m_Attempted;
    bool m_SystemCursor = true;
    SCursorFrames m_CurrentFrames;
    int32_t m_CurrentFrame = 0;
    float m_FrameTime = 0.0f;
};

// Stands in on mobile platforms and in input emulation: the window keeps the
// system hand cursor; builds succeed without creating anything.
class SimulatorCursorImpl final : public ICursorImpl
{
public:
    // The shower of the system hand, called once at construction.
    explicit SimulatorCursorImpl(const std::function<void()>& showHand = nullptr);
    void Show() override {}
    void Hide() override {}
    bool IsVisible() override { return true; }
    int32_t GetMaxCursorWidth() override { return 999; }
    int32_t GetMaxCursorHeight() override { return 999; }
    void SetSystemCursor() override {}
    void SetCursorHandle(CursorHandle) override {}
    CursorHandle CreateCursor(const SCursorImage&) override;
};
} // namespace ox
