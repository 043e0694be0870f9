#pragma once

// A renderer that draws nothing and remembers what it was told: for tests of
// the objects that own drawables. Its drawables keep every per-frame step, so
// it is no renderer for long headless runs (the null back end is). They record
// their owner, render key and channels, visibility, loads and unloads,
// per-frame steps and transformation notifications; its scenes record the
// drawables placed in them; it keeps the frame's draw-order counter.

#include "Interfaces/2D/IGfxObject.h"
#include "Interfaces/2D/IGfxRenderer.h"
#include "Interfaces/2D/IGfxScene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CRecordingGfxObject final : public IGfxObject
{
public:
    // keepOwner false makes the drawable forget every owner it is given.
    CRecordingGfxObject(EGfxObjectKind kind, bool keepOwner);

    EGfxObjectKind GetKind() const override { return m_Kind; }
    void SetOwner(const std::weak_ptr<void>& owner) override;
    std::shared_ptr<void> GetOwner() const override { return m_Owner.lock(); }
    void SetRenderGroup(uint32_t group) override;
    uint32_t GetRenderGroup() const override { return (m_RenderKey >> PRIORITY_BITS) & GROUP_MAX_MASK; }
    uint32_t GetRenderKey() const override { return m_RenderKey; }
    void SetRenderChannels(uint16_t mask) override;
    uint16_t GetRenderChannels() const override { return m_RenderChannels; }
    void SetRenderPriority(uint32_t priority) override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_Visible; }
    void Load() override;
    void Unload() override;
    bool IsLoaded() const override { return m_Loaded; }
    void Update(float deltaTime) override { m_Updates.push_back(deltaTime); }
    void SetColor(const color& value) override { m_Color = value; }
    void OnTransformationChanged() override { ++m_TransformationChanges; }

    const color& GetColor() const { return m_Color; }
    uint32_t GetRenderPriority() const { return m_RenderKey & PRIORITY_MASK; }
    const std::vector<float>& GetUpdates() const { return m_Updates; }

    uint32_t GetOwnerCalls() const { return m_OwnerCalls; }
    uint32_t GetRenderGroupCalls() const { return m_RenderGroupCalls; }
    uint32_t GetRenderChannelCalls() const { return m_RenderChannelCalls; }
    uint32_t GetLoadCalls() const { return m_LoadCalls; }
    uint32_t GetResourceLoads() const { return m_ResourceLoads; }
    uint32_t GetResourceUnloads() const { return m_ResourceUnloads; }
    uint32_t GetVisibilityCalls() const { return m_VisibilityCalls; }
    uint32_t GetTransformationChanges() const { return m_TransformationChanges; }

private:
    EGfxObjectKind m_Kind;
    bool m_KeepOwner;
    bool m_Loaded = false;
    bool m_Visible = true;
    std::weak_ptr<void> m_Owner;
    uint32_t m_RenderKey = 0;
    uint16_t m_RenderChannels = 0;
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_OwnerCalls = 0;
    uint32_t m_RenderGroupCalls = 0;
    uint32_t m_RenderChannelCalls = 0;
    uint32_t m_LoadCalls = 0;
    uint32_t m_ResourceLoads = 0;
    uint32_t m_ResourceUnloads = 0;
    uint32_t m_VisibilityCalls = 0;
    uint32_t m_TransformationChanges = 0;
    std::vector<float> m_Updates;
};

class CRecordingGfxScene final : public IGfxScene
{
public:
    void AddObject(const std::shared_ptr<IGfxObject>& object) override;
    void RemoveObject(const std::shared_ptr<IGfxObject>& object) override;

    const std::vector<std::shared_ptr<IGfxObject>>& GetObjects() const { return m_Objects; }
    bool Contains(const std::shared_ptr<IGfxObject>& object) const;

private:
    std::vector<std::shared_ptr<IGfxObject>> m_Objects;
};

class CRecordingGfxRenderer final : public IGfxRenderer
{
public:
    std::shared_ptr<IGfxObject> CreateImage2D() override { return Create(EGfxObjectKind::Image2D); }
    std::shared_ptr<IGfxObject> CreateText2D() override { return Create(EGfxObjectKind::Text2D); }
    std::shared_ptr<IGfxObject> CreateCustom2D() override { return Create(EGfxObjectKind::Custom2D); }
    std::shared_ptr<IGfxObject> CreateParticleEmitter2D() override
    {
        return Create(EGfxObjectKind::ParticleEmitter2D);
    }
    std::shared_ptr<IGfxObject> CreateWideImage2D() override { return Create(EGfxObjectKind::WideImage2D); }
    std::shared_ptr<IGfxObject> CreateAnimatedCustom2D() override
    {
        return Create(EGfxObjectKind::AnimatedCustom2D);
    }

    uint32_t GetNextRenderPriority() override { return m_NextRenderPriority++; }
    void SetNextRenderPriority(uint32_t priority) override { m_NextRenderPriority = priority; }

    // Drawables made from now on keep (true, the default) or forget the
    // owners they are given.
    void SetKeepOwners(bool keep) { m_KeepOwners = keep; }
    // Every drawable made so far, in order.
    const std::vector<std::shared_ptr<CRecordingGfxObject>>& GetCreated() const { return m_Created; }

private:
    std::shared_ptr<IGfxObject> Create(EGfxObjectKind kind);

    bool m_KeepOwners = true;
    uint32_t m_NextRenderPriority = 0;
    std::vector<std::shared_ptr<CRecordingGfxObject>> m_Created;
};
} // namespace ox
