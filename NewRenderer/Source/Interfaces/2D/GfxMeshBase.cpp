#include "Interfaces/2D/GfxMeshBase.h"

#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/ShaderVariables.h"

namespace ox
{
CGfxMeshBase::CGfxMeshBase() : m_Variables(NewShaderVariables(false)) {}

bool CGfxMeshBase::GrowTo(uint8_t slot)
{
    if (slot >= MAX_SLOTS)
        return false;
    if (slot >= m_Slots.size())
        m_Slots.resize(size_t{slot} + 1);
    return true;
}

bool CGfxMeshBase::SetTexture(uint8_t slot, const std::string& imageName)
{
    if (!GrowTo(slot))
        return false;
    SGfxMeshTexture& texture = m_Slots[slot];
    texture.m_ImageName = imageName;
    if (IsLoaded())
    {
        CGfxRenderer* renderer = CGfxRenderer::GetInstance();
        texture.m_Image = renderer ? renderer->CaptureImage(imageName) : nullptr;
    }
    return true;
}

bool CGfxMeshBase::SetTextureWrapU(uint8_t slot, int wrap)
{
    if (!GrowTo(slot))
        return false;
    m_Slots[slot].m_WrapU = wrap;
    return true;
}

bool CGfxMeshBase::SetTextureWrapV(uint8_t slot, int wrap)
{
    if (!GrowTo(slot))
        return false;
    m_Slots[slot].m_WrapV = wrap;
    return true;
}

const std::string& CGfxMeshBase::GetTexture(uint8_t slot) const
{
    static const std::string s_Empty;
    return slot < m_Slots.size() ? m_Slots[slot].m_ImageName : s_Empty;
}

void CGfxMeshBase::SetShaderVariable(const std::string& name, const matrix4* values, uint32_t count)
{
    if (m_Variables)
        m_Variables->SetMatrix4Array(name, values, count);
}

void CGfxMeshBase::SetShaderVariable(const std::string& name, const matrix3* values, uint32_t count)
{
    if (m_Variables)
        m_Variables->SetMatrix3Array(name, values ? values->m : nullptr, count);
}

void CGfxMeshBase::SetShaderVariable(const std::string& name, const float* values, uint32_t count)
{
    if (m_Variables)
        m_Variables->SetFloatArray(name, values, count);
}

void CGfxMeshBase::SetShaderVariable(const std::string& name, const int* values, uint32_t count)
{
    if (m_Variables)
        m_Variables->SetIntArray(name, values, count);
}

void CGfxMeshBase::SetShaderVariableFlipY(const std::string& name)
{
    if (m_Variables)
        m_Variables->SetMatrixFlipY(name);
}

void CGfxMeshBase::AcquireSlotImages(bool keepUnnamed)
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    for (SGfxMeshTexture& slot : m_Slots)
    {
        if (!slot.m_ImageName.empty())
            slot.m_Image = renderer ? renderer->CaptureImage(slot.m_ImageName) : nullptr;
        else if (!keepUnnamed)
            slot.m_Image.reset();
    }
}

bool CGfxMeshBase::OnLoad()
{
    if (!CGfxRenderer::GetInstance())
        return true;
    AcquireSlotImages(false);
    if (!m_Variables)
        m_Variables = NewShaderVariables(false);
    return true;
}

bool CGfxMeshBase::OnUnload()
{
    OnReleaseBuffers();
    return true;
}

void CGfxMeshBase::OnReleaseBuffers()
{
    for (SGfxMeshTexture& slot : m_Slots)
        slot.m_Image.reset();
    m_Variables.reset();
}

void CGfxMeshBase::OnRestoreBuffers()
{
    if (!CGfxRenderer::GetActiveRenderSystem())
        return;
    if (!m_Variables)
        m_Variables = NewShaderVariables(false);
    if (IsLoaded())
        AcquireSlotImages(true);
}

void CGfxMeshBase::BindSlots(IRenderer& renderer) const
{
    SGfxShaderSlot slots[MAX_SLOTS];
    for (size_t i = 0; i < m_Slots.size(); ++i)
        slots[i] = {m_Slots[i].m_Image.get(), m_Slots[i].m_WrapU, m_Slots[i].m_WrapV};
    BindShaderSlots(renderer, slots, m_Slots.size(), m_Variables.get());
}
} // namespace ox
