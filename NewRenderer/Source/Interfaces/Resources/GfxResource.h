#pragma once

// A renderer resource known by name. The object itself is cheap and lives as
// long as its owners (the manager's table, the drawables that looked it up);
// its device data (textures, glyph pages) exists only while somebody holds a
// capture. The first capture loads the data through OnCapture, the last
// released copy of the handle frees it through OnRelease.

#include "Interfaces/Resources/IGfxResource.h"

#include <memory>

namespace ox
{
class CGfxResource : public IGfxResource
{
public:
    CGfxResource() = default;
    CGfxResource(const CGfxResource&) = delete;
    CGfxResource& operator=(const CGfxResource&) = delete;

    const CGfxResource* AsResource() const override { return this; }
    CGfxResource* AsResource() override { return this; }
    const CGfxImage* AsImage() const override { return nullptr; }
    CGfxImage* AsImage() override { return nullptr; }
    const CGfxFont* AsFont() const override { return nullptr; }
    CGfxFont* AsFont() override { return nullptr; }

    // The renderer was replaced: drop the device data, then load it again.
    virtual void Free() { OnRelease(); }
    virtual void Restore() { OnCapture(); }
    // Load and free the device data; only the capture mechanism calls them.
    virtual void OnCapture() {}
    virtual void OnRelease() {}
    // Re-read the description (fonts).
    virtual void Refresh() {}

    // The capture handle. Copies share one control block: the device data is
    // loaded once, however many copies exist, and freed when the last goes.
    // A handle keeps its resource alive, so an owner dropping the resource
    // early cannot leave the handle dangling.
    std::shared_ptr<CGfxResource> Capture();
    bool IsCaptured() const { return !m_capture.expired(); }
    // Refreshes a captured resource; always true.
    bool RefreshIfCaptured();
    // Empty once the owners are gone (or before a factory set it).
    std::shared_ptr<CGfxResource> GetSelf() const { return m_self.lock(); }

    bool IsPlaceholder() const { return m_isPlaceholder; }
    bool HasContent() const { return m_hasContent; }

    // Set as the first step of the renderer's teardown: from then on a
    // released capture touches nothing, since the device may be gone.
    static void SetRendererFinalizing(bool finalizing);
    static bool IsRendererFinalizing();

protected:
    // Factories call it right after making the owning pointer.
    void SetSelf(const std::shared_ptr<CGfxResource>& self) { m_self = self; }

    template <class T> static std::shared_ptr<T> MakeOwned()
    {
        auto resource = std::make_shared<T>();
        resource->SetSelf(resource);
        return resource;
    }

private:
    struct CaptureRelease;

    std::weak_ptr<CGfxResource> m_capture;
    std::weak_ptr<CGfxResource> m_self;

protected:
    bool m_isPlaceholder = false;
    bool m_hasContent = true;
};
} // namespace ox
