#pragma once

// The base of every drawable the graphics renderer hands out. Public entries
// only forward to their protected partner (leading underscore); derived
// drawables override the partners and the hooks. Every live drawable sits in
// one process-wide registry so that buffer resets and image rebinds reach
// them all.

#include "Interfaces/IGfxObject.h"

#include <cstdint>
#include <memory>
#include <set>

namespace ox
{
class IRenderer;
class CGfxScene;
class CGfxImage;

// ((group & 15) << 20) | (priority & 0xFFFFF); out-of-range values are
// asserted and masked.
uint32_t CalculateHash(uint32_t group, uint32_t priority);

class CGfxObject : public IGfxObject
{
public:
    CGfxObject();
    ~CGfxObject() override;
    CGfxObject(const CGfxObject&) = delete;
    CGfxObject& operator=(const CGfxObject&) = delete;

    bool IsVisible() const override { return _IsVisible(); }
    bool SetVisible(bool visible) override { return _SetVisible(visible); }
    bool Load() override { return _Load(); }
    bool Unload() override { return _Unload(); }
    bool IsLoaded() const override { return _IsLoaded(); }
    std::shared_ptr<IGfxOwner> GetOwner() const override { return _GetOwner(); }
    bool SetOwner(const std::shared_ptr<IGfxOwner>& owner) override { return _SetOwner(owner); }
    const matrix4* GetTransform() const override { return _GetTransform(); }
    bool SetTransform(const matrix4& transform) override { return _SetTransform(transform); }
    bool SetAbsoluteTransform(const matrix4& transform) override { return _SetAbsoluteTransform(transform); }
    uint32_t GetRenderPriority() const override { return _GetRenderPriority(); }
    bool SetRenderPriority(uint32_t priority) override { return _SetRenderPriority(priority); }
    uint32_t GetRenderGroup() const override { return _GetRenderGroup(); }
    bool SetRenderGroup(uint32_t group) override { return _SetRenderGroup(group); }
    bool SetRenderMask(uint16_t mask) override { return _SetRenderMask(mask); }
    uint16_t GetRenderMask() const override { return _GetRenderMask(); }
    bool SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override
    {
        return _SetAVSyncTimer(timer);
    }
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)

    virtual bool ReservedHook(uint32_t value) { return _ReservedHook(value); }
    // Brings dirty buffers up to date before drawing.
    virtual bool PreRender(IRenderer& renderer);
    virtual bool Render(IRenderer& renderer);
    // Visible and loaded.
    virtual bool IsRenderable() const;

    // The 24-bit render key; a lower key draws earlier.
    uint32_t GetHash() const { return m_Hash & 0xFFFFFF; }
    bool IsAbsoluteTransform() const { return (m_Flags & FLAG_ABSOLUTE) != 0; }
    CGfxScene* GetScene() const { return m_Scene; }
    static bool CompareHash(const CGfxObject* a, const CGfxObject* b) { return a->GetHash() < b->GetHash(); }

    // Broadcasts over every registered drawable, in registry order.
    static bool ForceReloadVB();
    static void ReleaseAllBuffers();
    static void RestoreAllBuffers();
    static void NotifyImageChanged(const std::shared_ptr<CGfxImage>& image);
    static size_t GetRegisteredCount() { return s_Objects.size(); }

protected:
    virtual bool OnLoad() { return true; }
    virtual bool OnUnload() { return true; }
    virtual void OnReleaseBuffers() {}
    virtual void OnRestoreBuffers() {}
    virtual void OnImageChanged(const std::shared_ptr<CGfxImage>& image) { (void)image; }
    virtual bool OnForceReloadVB() { return true; }

    virtual bool _IsVisible() const { return (m_Flags & FLAG_VISIBLE) != 0; }
    virtual bool _SetVisible(bool visible);
    virtual bool _Load();
    virtual bool _Unload();
    virtual bool _IsLoaded() const { return (m_Flags & FLAG_LOADED) != 0; }
    virtual bool _ReservedHook(uint32_t) { return true; }
    virtual bool _SetTransform(const matrix4& transform);
    virtual bool _SetAbsoluteTransform(const matrix4& transform);
    virtual const matrix4* _GetTransform() const { return &m_Transform; }
    virtual bool _SetRenderPriority(uint32_t priority);
    virtual uint32_t _GetRenderPriority() const { return m_Hash & PRIORITY_MAX_MASK; }
    virtual bool _SetRenderGroup(uint32_t group);
    virtual uint32_t _GetRenderGroup() const { return (m_Hash >> PRIORITY_BITS) & GROUP_MAX_MASK; }
    virtual bool _SetRenderMask(uint16_t mask);
    virtual uint16_t _GetRenderMask() const { return m_RenderMask; }
    virtual bool _SetOwner(const std::shared_ptr<IGfxOwner>& owner);
    virtual std::shared_ptr<IGfxOwner> _GetOwner() const { return m_Owner.lock(); }
    virtual bool _SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer);

private:
    friend class CGfxScene;

    static constexpr uint8_t FLAG_VISIBLE = 1;
    static constexpr uint8_t FLAG_LOADED = 2;
    static constexpr uint8_t FLAG_ABSOLUTE = 4;

    matrix4 m_Transform;
    uint32_t m_Hash = 7u << PRIORITY_BITS;
    uint8_t m_Flags = FLAG_VISIBLE;
    uint16_t m_RenderMask = 0xFFFF;
    std::weak_ptr<IGfxOwner> m_Owner;
    // The scene that lists the drawable; written only by the scene.
    CGfxScene* m_Scene = nullptr;

    static std::set<CGfxObject*> s_Objects;
};
} // namespace ox
