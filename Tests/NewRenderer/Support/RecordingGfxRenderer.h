#pragma once

// Test doubles for the objects that own drawables: 2-D drawables on the real
// drawable base that count what they were told (owner, group, mask,
// visibility, loads, per-frame steps, transformation changes), scenes on the
// real scene class, and a renderer that makes them and keeps the frame's
// draw-order counter.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/IGfxRenderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
// The kind each factory made, for tests that check which factory ran.
enum class EGfxObjectKind : uint8_t
{
    Image2D,
    Text2D,
    Custom2D,
    ParticleEmitter2D,
    WideImage2D,
    AnimatedCustom2D,
};

class CRecordingGfxObject final : public CGfxObject2D
{
public:
    // keepOwner false makes the drawable forget every owner it is given.
    CRecordingGfxObject(EGfxObjectKind kind, bool keepOwner) : m_Kind(kind), m_KeepOwner(keepOwner) {}

    EGfxObjectKind GetKind() const { return m_Kind; }
    uint32_t GetRenderKey() const { return GetHash(); }
    uint16_t GetRenderChannels() const { return GetRenderMask(); }
    const std::vector<float>& GetUpdates() const { return m_Updates; }

    uint32_t GetOwnerCalls() const { return m_OwnerCalls; }
    uint32_t GetRenderGroupCalls() const { return m_RenderGroupCalls; }
    uint32_t GetRenderChannelCalls() const { return m_RenderChannelCalls; }
    uint32_t GetLoadCalls() const { return m_LoadCalls; }
    uint32_t GetResourceLoads() const { return m_ResourceLoads; }
    uint32_t GetResourceUnloads() const { return m_ResourceUnloads; }
    uint32_t GetVisibilityCalls() const { return m_VisibilityCalls; }
    uint32_t GetTransformationChanges() const { return m_TransformationChanges; }

    void OnTransformChanged() override
    {
        ++m_TransformationChanges;
        CGfxObject2D::OnTransformChanged();
    }

protected:
    bool _SetOwner(const std::shared_ptr<IGfxOwner>& owner) override
    {
        ++m_OwnerCalls;
        return m_KeepOwner ? CGfxObject2D::_SetOwner(owner) : true;
    }
    bool _SetRenderGroup(uint32_t group) override
    {
        ++m_RenderGroupCalls;
        return CGfxObject2D::_SetRenderGroup(group);
    }
    bool _SetRenderMask(uint16_t mask) override
    {
        ++m_RenderChannelCalls;
        return CGfxObject2D::_SetRenderMask(mask);
    }
    bool _SetVisible(bool visible) override
    {
        ++m_VisibilityCalls;
        return CGfxObject2D::_SetVisible(visible);
    }
    bool _Load() override
    {
        ++m_LoadCalls;
        return CGfxObject2D::_Load();
    }
    bool OnLoad() override
    {
        ++m_ResourceLoads;
        return true;
    }
    bool OnUnload() override
    {
        ++m_ResourceUnloads;
        return true;
    }
    void _Update(float deltaTime) override { m_Updates.push_back(deltaTime); }

private:
    EGfxObjectKind m_Kind;
    bool m_KeepOwner;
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

class CRecordingGfxScene final : public CGfxScene
{
public:
    bool Contains(const std::shared_ptr<IGfxObject>& object) const;
};

class CRecordingGfxRenderer final : public IGfxRenderer
{
public:
    std::shared_ptr<IGfxObject2D> CreateImage2D() override { return Create(EGfxObjectKind::Image2D); }
    std::shared_ptr<IGfxImage> GetImage(const std::string&) override { return nullptr; }
    std::shared_ptr<IGfxFont> GetFont(const std::string&) override { return nullptr; }
    bool PurgeImages() override { return true; }
    bool SwitchRenderer(ERendererKind) override { return false; }
    bool GetVSync() const override { return false; }
    bool SetVSync(bool) override { return false; }
    bool FindDisplayMode(int, int, int, int&, int&) override { return false; }
    std::shared_ptr<IGfxObject2D> CreateText2D() override { return Create(EGfxObjectKind::Text2D); }
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override { return Create(EGfxObjectKind::Custom2D); }
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override
    {
        return Create(EGfxObjectKind::ParticleEmitter2D);
    }
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override { return Create(EGfxObjectKind::WideImage2D); }
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override
    {
        return Create(EGfxObjectKind::AnimatedCustom2D);
    }
    std::shared_ptr<IGfxShaderCustom2D> CreateShaderCustom2D() override { return nullptr; }
    std::shared_ptr<IGfxCustomMesh> CreateCustomMesh() override { return nullptr; }
    std::shared_ptr<IGfxUI2D> CreateUI2D() override { return nullptr; }
    std::shared_ptr<IGfxChart2D> CreateChart2D() override { return nullptr; }
    void PrintDebugTextCentered(const vec2&, const std::string&, const color&, float) override {}
    void PrintDebugText(const std::string&, const color&, float) override {}
    void AddDebugLine(const vec2&, const vec2&, const color&) override {}
    bool ClearDebugOutput() override { return true; }
    bool SetDebugFlag(uint32_t, bool) override { return true; }
    bool SetDebugFlags(uint32_t) override { return true; }
    bool ClearDebugFlags(uint32_t) override { return true; }
    bool ToggleDebugFlag(uint32_t) override { return true; }
    bool IsDebugFlagSet(uint32_t) const override { return false; }
    std::shared_ptr<IGfxScene2D> CreateScene2D() override { return std::make_shared<CGfxScene2D>(); }
    std::shared_ptr<IGfxViewport> CreateViewport() override { return nullptr; }
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override { return nullptr; }
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string&, uint32_t, uint32_t,
                                                           uint32_t) override
    {
        return nullptr;
    }
    uint32_t CalculateHash(uint32_t group, uint32_t priority) override
    {
        return ox::CalculateHash(group, priority);
    }
    std::shared_ptr<IGfxScene2D> GetOverlayScene() override { return nullptr; }
    std::shared_ptr<IGfxRenderWindow> GetMainWindow() override { return nullptr; }

    int NextId() override { return m_NextId++; }
    void SetNextId(int id) override { m_NextId = id; }

    // Drawables made from now on keep (true, the default) or forget the
    // owners they are given.
    void SetKeepOwners(bool keep) { m_KeepOwners = keep; }
    // Makes the drawables of the kinds it answers for (an empty answer falls
    // back to a recording drawable).
    void SetFactory(std::function<std::shared_ptr<IGfxObject2D>(EGfxObjectKind)> factory)
    {
        m_Factory = std::move(factory);
    }
    // Every recording drawable made so far, in order.
    const std::vector<std::shared_ptr<CRecordingGfxObject>>& GetCreated() const { return m_Created; }

private:
    std::shared_ptr<IGfxObject2D> Create(EGfxObjectKind kind);

    bool m_KeepOwners = true;
    int m_NextId = 0;
    std::function<std::shared_ptr<IGfxObject2D>(EGfxObjectKind)> m_Factory;
    std::vector<std::shared_ptr<CRecordingGfxObject>> m_Created;
};
} // namespace ox
