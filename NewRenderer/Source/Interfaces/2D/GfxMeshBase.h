#pragma once

// The part of a mesh drawable that does not depend on its geometry: texture
// slots, render settings and the custom shader with its variable set. It
// draws nothing by itself.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxMeshBase.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGfxImage;
class IShaderVarsSet;

struct SGfxMeshTexture
{
    std::string m_ImageName;
    int m_WrapU = 0;
    int m_WrapV = 0;
    std::shared_ptr<CGfxImage> m_Image;
};

class CGfxMeshBase : public CGfxObject2D, public IGfxMeshBase
{
public:
    static constexpr uint8_t MAX_SLOTS = 4;

    CGfxMeshBase();

    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)
    OX_GFX_NOT_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_NOT_KIND(AsCustom2D, CGfxCustom2D)
    OX_GFX_NOT_KIND(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_NOT_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
    OX_GFX_NOT_KIND(AsChart2D, CGfxChart2D)
    OX_GFX_NOT_KIND(AsUI2D, CGfxUI2D)
    OX_GFX_ANSWER_KIND(AsMeshBase, CGfxMeshBase)
    OX_GFX_NOT_KIND(AsCustomMesh, CGfxCustomMesh)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    bool EnableZBuffer(bool enable) override { return Store(m_ZBuffer, enable); }
    bool EnableZWrite(bool enable) override { return Store(m_ZWrite, enable); }
    bool SetWireframe(bool wireframe) override { return Store(m_Wireframe, wireframe); }
    bool SetCullMode(int mode) override { return Store(m_CullMode, mode); }
    void SetCustomShaderName(const std::string& name) override { m_ShaderName = name; }
    bool SetPrimitiveType(int type) override { return Store(m_PrimitiveType, type == 2 ? 2 : 1); }
    bool IsZBufferEnabled() const override { return m_ZBuffer; }
    bool IsZWriteEnabled() const override { return m_ZWrite; }
    bool IsWireframe() const override { return m_Wireframe; }
    int GetCullMode() const override { return m_CullMode; }
    const std::string& GetCustomShaderName() const override { return m_ShaderName; }
    int GetPrimitiveType() const override { return m_PrimitiveType == 1 ? 1 : 2; }
    bool SetTexture(uint8_t slot, const std::string& imageName) override;
    bool SetTextureWrapU(uint8_t slot, int wrap) override;
    bool SetTextureWrapV(uint8_t slot, int wrap) override;
    const std::string& GetTexture(uint8_t slot) const override;
    int GetTextureWrapU(uint8_t slot) const override
    {
        return slot < m_Slots.size() ? m_Slots[slot].m_WrapU : 0;
    }
    int GetTextureWrapV(uint8_t slot) const override
    {
        return slot < m_Slots.size() ? m_Slots[slot].m_WrapV : 0;
    }
    void SetShaderVariable(const std::string& name, const matrix4* values, uint32_t count) override;
    void SetShaderVariable(const std::string& name, const matrix3* values, uint32_t count) override;
    void SetShaderVariable(const std::string& name, const float* values, uint32_t count) override;
    void SetShaderVariable(const std::string& name, const int* values, uint32_t count) override;
    void SetShaderVariable(const std::string& name, const matrix4* value) override
    {
        SetShaderVariable(name, value, 1);
    }
    void SetShaderVariable(const std::string& name, const matrix3* value) override
    {
        SetShaderVariable(name, value, 1);
    }
    void SetShaderVariable(const std::string& name, const float* value) override
    {
        SetShaderVariable(name, value, 1);
    }
    void SetShaderVariable(const std::string& name, const int* value) override
    {
        SetShaderVariable(name, value, 1);
    }
    void SetShaderVariableFlipY(const std::string& name) override;

    bool PreRender(IRenderer&) override { return true; }
    bool Render(IRenderer&) override { return true; }

    size_t GetSlotCount() const { return m_Slots.size(); }
    const std::shared_ptr<IShaderVarsSet>& GetVariables() const { return m_Variables; }

protected:
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override { return true; }

    // Binds the slots' images from stage 0 and tells the shader where they are.
    void BindSlots(IRenderer& renderer) const;
    int GetStoredPrimitiveType() const { return m_PrimitiveType; }

private:
    template <class T> static bool Store(T& field, T value)
    {
        field = value;
        return true;
    }
    // False for a slot of 4 or more; otherwise grows the slot list to it.
    bool GrowTo(uint8_t slot);
    void AcquireSlotImages(bool keepUnnamed);

    std::vector<SGfxMeshTexture> m_Slots;
    std::shared_ptr<IShaderVarsSet> m_Variables;
    std::string m_ShaderName;
    int m_PrimitiveType = 1;
    int m_CullMode = 2;
    bool m_Wireframe = false;
    bool m_ZBuffer = false;
    bool m_ZWrite = false;
};
} // namespace ox

// A view that extends IGfxMeshBase repeats its operations so that every base
// reaches the mesh base.
#define OX_GFX_FORWARD_MESHBASE                                                                              \
    bool EnableZBuffer(bool enable) override                                                                 \
    {                                                                                                        \
        return CGfxMeshBase::EnableZBuffer(enable);                                                          \
    }                                                                                                        \
    bool EnableZWrite(bool enable) override                                                                  \
    {                                                                                                        \
        return CGfxMeshBase::EnableZWrite(enable);                                                           \
    }                                                                                                        \
    bool SetWireframe(bool wireframe) override                                                               \
    {                                                                                                        \
        return CGfxMeshBase::SetWireframe(wireframe);                                                        \
    }                                                                                                        \
    bool SetCullMode(int mode) override                                                                      \
    {                                                                                                        \
        return CGfxMeshBase::SetCullMode(mode);                                                              \
    }                                                                                                        \
    void SetCustomShaderName(const std::string& name) override                                               \
    {                                                                                                        \
        CGfxMeshBase::SetCustomShaderName(name);                                                             \
    }                                                                                                        \
    bool IsZBufferEnabled() const override                                                                   \
    {                                                                                                        \
        return CGfxMeshBase::IsZBufferEnabled();                                                             \
    }                                                                                                        \
    bool IsZWriteEnabled() const override                                                                    \
    {                                                                                                        \
        return CGfxMeshBase::IsZWriteEnabled();                                                              \
    }                                                                                                        \
    bool IsWireframe() const override                                                                        \
    {                                                                                                        \
        return CGfxMeshBase::IsWireframe();                                                                  \
    }                                                                                                        \
    int GetCullMode() const override                                                                         \
    {                                                                                                        \
        return CGfxMeshBase::GetCullMode();                                                                  \
    }                                                                                                        \
    const std::string& GetCustomShaderName() const override                                                  \
    {                                                                                                        \
        return CGfxMeshBase::GetCustomShaderName();                                                          \
    }                                                                                                        \
    int GetPrimitiveType() const override                                                                    \
    {                                                                                                        \
        return CGfxMeshBase::GetPrimitiveType();                                                             \
    }                                                                                                        \
    bool SetTextureWrapU(uint8_t slot, int wrap) override                                                    \
    {                                                                                                        \
        return CGfxMeshBase::SetTextureWrapU(slot, wrap);                                                    \
    }                                                                                                        \
    bool SetTextureWrapV(uint8_t slot, int wrap) override                                                    \
    {                                                                                                        \
        return CGfxMeshBase::SetTextureWrapV(slot, wrap);                                                    \
    }                                                                                                        \
    const std::string& GetTexture(uint8_t slot) const override                                               \
    {                                                                                                        \
        return CGfxMeshBase::GetTexture(slot);                                                               \
    }                                                                                                        \
    int GetTextureWrapU(uint8_t slot) const override                                                         \
    {                                                                                                        \
        return CGfxMeshBase::GetTextureWrapU(slot);                                                          \
    }                                                                                                        \
    int GetTextureWrapV(uint8_t slot) const override                                                         \
    {                                                                                                        \
        return CGfxMeshBase::GetTextureWrapV(slot);                                                          \
    }                                                                                                        \
    void SetShaderVariable(const std::string& name, const matrix4* values, uint32_t count) override          \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariable(name, values, count);                                                \
    }                                                                                                        \
    void SetShaderVariable(const std::string& name, const matrix3* values, uint32_t count) override          \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariable(name, values, count);                                                \
    }                                                                                                        \
    void SetShaderVariable(const std::string& name, const float* values, uint32_t count) override            \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariable(name, values, count);                                                \
    }                                                                                                        \
    void SetShaderVariable(const std::string& name, const int* values, uint32_t count) override              \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariable(name, values, count);                                                \
    }                                                                                                        \
    void SetShaderVariable(const std::string& name, const matrix4* value) override                           \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariable(name, value);                                                        \
    }                                                                                                        \
    void SetShaderVariable(const std::string& name, const matrix3* value) override                           \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariable(name, value);                                                        \
    }                                                                                                        \
    void SetShaderVariable(const std::string& name, const float* value) override                             \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariable(name, value);                                                        \
    }                                                                                                        \
    void SetShaderVariable(const std::string& name, const int* value) override                               \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariable(name, value);                                                        \
    }                                                                                                        \
    void SetShaderVariableFlipY(const std::string& name) override                                            \
    {                                                                                                        \
        CGfxMeshBase::SetShaderVariableFlipY(name);                                                          \
    }
