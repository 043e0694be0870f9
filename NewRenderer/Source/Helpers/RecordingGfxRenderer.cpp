#include "Helpers/RecordingGfxRenderer.h"

#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
CRecordingGfxObject::CRecordingGfxObject(EGfxObjectKind kind, bool keepOwner)
    : m_Kind(kind), m_KeepOwner(keepOwner)
{
}

void CRecordingGfxObject::SetOwner(const std::weak_ptr<void>& owner)
{
    ++m_OwnerCalls;
    if (m_KeepOwner)
    {
        m_Owner = owner;
    }
}

void CRecordingGfxObject::SetRenderGroup(uint32_t group)
{
    ++m_RenderGroupCalls;
    OX_ASSERT((group & ~GROUP_MAX_MASK) == 0);
    m_RenderKey = (m_RenderKey & PRIORITY_MASK) | ((group & GROUP_MAX_MASK) << PRIORITY_BITS);
}

void CRecordingGfxObject::SetRenderChannels(uint16_t mask)
{
    ++m_RenderChannelCalls;
    m_RenderChannels = mask;
}

void CRecordingGfxObject::SetRenderPriority(uint32_t priority)
{
    OX_ASSERT((priority & ~PRIORITY_MASK) == 0);
    m_RenderKey = (m_RenderKey & ~PRIORITY_MASK) | (priority & PRIORITY_MASK);
}

void CRecordingGfxObject::SetVisible(bool visible)
{
    ++m_VisibilityCalls;
    m_Visible = visible;
}

void CRecordingGfxObject::Unload()
{
    if (!m_Loaded)
    {
        return;
    }
    m_Loaded = false;
    ++m_ResourceUnloads;
}

void CRecordingGfxObject::Load()
{
    ++m_LoadCalls;
    if (m_Loaded)
    {
        return;
    }
    m_Loaded = true;
    ++m_ResourceLoads;
}

void CRecordingGfxScene::AddObject(const std::shared_ptr<IGfxObject>& object)
{
    if (object)
    {
        m_Objects.push_back(object);
    }
}

void CRecordingGfxScene::RemoveObject(const std::shared_ptr<IGfxObject>& object)
{
    auto it = std::find(m_Objects.begin(), m_Objects.end(), object);
    if (it != m_Objects.end())
    {
        m_Objects.erase(it);
    }
}

bool CRecordingGfxScene::Contains(const std::shared_ptr<IGfxObject>& object) const
{
    return std::find(m_Objects.begin(), m_Objects.end(), object) != m_Objects.end();
}

std::shared_ptr<IGfxObject> CRecordingGfxRenderer::Create(EGfxObjectKind kind)
{
    auto object = std::make_shared<CRecordingGfxObject>(kind, m_KeepOwners);
    m_Created.push_back(object);
    return object;
}
} // namespace ox
