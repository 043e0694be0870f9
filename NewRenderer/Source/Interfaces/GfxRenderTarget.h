#pragma once

// The front-end render targets. Every live one is registered so that a
// renderer reset can drop all low-level targets and rebuild the windows'.

#include "Interfaces/IGfxRenderTarget.h"

#include <memory>
#include <set>
#include <string>

namespace ox
{
class cRenderTarget;

class CGfxRenderTarget : public virtual IGfxRenderTarget
{
public:
    CGfxRenderTarget();
    ~CGfxRenderTarget() override;
    CGfxRenderTarget(const CGfxRenderTarget&) = delete;
    CGfxRenderTarget& operator=(const CGfxRenderTarget&) = delete;

    bool ReservedAttach(std::shared_ptr<void>) override { return false; }
    bool ReservedDetach(std::shared_ptr<void>) override { return false; }
    bool ReservedDetachAll() override { return false; }
    uint32_t GetWidth() const override { return _GetWidth(); }
    uint32_t GetHeight() const override { return _GetHeight(); }
    bool QueueForRender() override { return _QueueForRender(); }
    bool GetOverlayEnabled() const override { return m_OverlayEnabled; }
    bool SetOverlayEnabled(bool enabled) override
    {
        m_OverlayEnabled = enabled;
        return true;
    }
    uint32_t GetRotation() const override { return _GetRotation(); }
    bool SetRotation(uint32_t rotation) override { return _SetRotation(rotation); }
    const CGfxRenderTarget* AsRenderTarget() const override { return this; }
    CGfxRenderTarget* AsRenderTarget() override { return this; }
    const CGfxRenderWindow* AsRenderWindow() const override { return nullptr; }
    CGfxRenderWindow* AsRenderWindow() override { return nullptr; }
    const CGfxRenderTexture* AsRenderTexture() const override { return nullptr; }
    CGfxRenderTexture* AsRenderTexture() override { return nullptr; }

    virtual std::shared_ptr<cRenderTarget> GetLowLevelTarget() const = 0;
    virtual const matrix4* GetViewMatrix() const;
    virtual void OnReleaseDevice() {}
    virtual void OnRestoreDevice() {}

    // Set by the renderer's factory right after wrapping the target.
    void SetSelf(const std::weak_ptr<CGfxRenderTarget>& self) { m_Self = self; }
    std::shared_ptr<CGfxRenderTarget> GetSelf() const { return m_Self.lock(); }

    static void ReleaseAllTargets();
    static void RestoreAllTargets();

protected:
    virtual uint32_t _GetWidth() const { return 0; }
    virtual uint32_t _GetHeight() const { return 0; }
    virtual bool _QueueForRender();
    virtual bool _SetRotation(uint32_t) { return false; }
    virtual uint32_t _GetRotation() const { return 0; }

private:
    std::weak_ptr<CGfxRenderTarget> m_Self;
    bool m_OverlayEnabled = false;

    static std::set<CGfxRenderTarget*> s_Targets;
};

class CGfxRenderWindow final : public CGfxRenderTarget, public IGfxRenderWindow
{
public:
    // Bound to the default window of the running low-level renderer, if any.
    CGfxRenderWindow();
    ~CGfxRenderWindow() override;

    bool IsValid() const override { return m_Target != nullptr; }
    const CGfxRenderWindow* AsRenderWindow() const override { return this; }
    CGfxRenderWindow* AsRenderWindow() override { return this; }
    std::shared_ptr<cRenderTarget> GetLowLevelTarget() const override { return m_Target; }
    void OnReleaseDevice() override { m_Target.reset(); }
    void OnRestoreDevice() override;

    void* GetWindowHandle() const override { return _GetWindowHandle(); }
    bool SetWindowHandle(void* handle) override { return _SetWindowHandle(handle); }
    bool Resize(uint32_t width, uint32_t height) override { return _Resize(width, height); }

protected:
    uint32_t _GetWidth() const override;
    uint32_t _GetHeight() const override;
    bool _SetRotation(uint32_t rotation) override
    {
        m_Rotation = rotation;
        return true;
    }
    uint32_t _GetRotation() const override { return m_Rotation; }
    virtual bool _SetWindowHandle(void* handle);
    virtual void* _GetWindowHandle() const { return m_WindowHandle; }
    virtual bool _Resize(uint32_t width, uint32_t height);

private:
    std::shared_ptr<cRenderTarget> m_Target;
    void* m_WindowHandle = nullptr;
    uint32_t m_Rotation = 0;
};

class CGfxRenderTexture final : public CGfxRenderTarget, public IGfxRenderTexture
{
public:
    CGfxRenderTexture(std::string name, uint32_t width, uint32_t height, bool useBackup, bool useDepth);
    ~CGfxRenderTexture() override;

    bool IsValid() const override { return m_Target != nullptr; }
    const CGfxRenderTexture* AsRenderTexture() const override { return this; }
    CGfxRenderTexture* AsRenderTexture() override { return this; }
    std::shared_ptr<cRenderTarget> GetLowLevelTarget() const override { return m_Target; }
    const matrix4* GetViewMatrix() const override { return &m_ViewMatrix; }
    // The picture is gone with the device; the owner reloads it.
    void OnReleaseDevice() override { m_Target.reset(); }

    const std::string& GetName() const override { return _GetName(); }
    bool SetViewMatrix(const matrix4& view) override
    {
        m_ViewMatrix = view;
        return true;
    }
    bool LoadResources() override;
    bool ReleaseResources() override;
    bool IsLoaded() const override { return m_Loaded; }

protected:
    uint32_t _GetWidth() const override { return m_Width; }
    uint32_t _GetHeight() const override { return m_Height; }
    virtual const std::string& _GetName() const { return m_Name; }

private:
    bool m_Loaded = false;
    bool m_UseDepth;
    bool m_UseBackup;
    uint32_t m_Width;
    uint32_t m_Height;
    std::string m_Name;
    std::shared_ptr<cRenderTarget> m_Target;
    matrix4 m_ViewMatrix;
};
} // namespace ox
