#include "Interfaces/GfxObject.h"

#include "Interfaces/GfxScene.h"
#include "Utilities/Log.h"

namespace ox
{
std::set<CGfxObject*> CGfxObject::s_Objects;

uint32_t CalculateHash(uint32_t group, uint32_t priority)
{
    if ((priority & ~IGfxObject::PRIORITY_MAX_MASK) != 0)
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "CalculateHash", "(Priority & ~PRIORITY_MAX_MASK) == 0");
    if ((group & ~IGfxObject::GROUP_MAX_MASK) != 0)
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "CalculateHash", "(Group & ~GROUP_MAX_MASK ) == 0");
    return ((group & IGfxObject::GROUP_MAX_MASK) << IGfxObject::PRIORITY_BITS) |
           (priority & IGfxObject::PRIORITY_MAX_MASK);
}

CGfxObject::CGfxObject()
{
    s_Objects.insert(this);
}

CGfxObject::~CGfxObject()
{
    if (CGfxScene* scene = m_Scene)
    {
        m_Scene = nullptr;
        scene->ForgetObject(this);
    }
    s_Objects.erase(this);
}

bool CGfxObject::PreRender(IRenderer&)
{
    return true;
}

bool CGfxObject::Render(IRenderer&)
{
    return true;
}

bool CGfxObject::IsRenderable() const
{
    return (m_Flags & (FLAG_VISIBLE | FLAG_LOADED)) == (FLAG_VISIBLE | FLAG_LOADED);
}

bool CGfxObject::_SetVisible(bool visible)
{
    m_Flags = static_cast<uint8_t>(visible ? (m_Flags | FLAG_VISIBLE) : (m_Flags & ~FLAG_VISIBLE));
    return true;
}

bool CGfxObject::_Load()
{
    if (m_Flags & FLAG_LOADED)
        return false;
    // The flag is set before the hook and stays set when the hook fails.
    m_Flags |= FLAG_LOADED;
    return OnLoad();
}

bool CGfxObject::_Unload()
{
    if (!(m_Flags & FLAG_LOADED))
        return false;
    m_Flags = static_cast<uint8_t>(m_Flags & ~FLAG_LOADED);
    return OnUnload();
}

bool CGfxObject::_SetTransform(const matrix4& transform)
{
    m_Transform = transform;
    m_Flags = static_cast<uint8_t>(m_Flags & ~FLAG_ABSOLUTE);
    return true;
}

bool CGfxObject::_SetAbsoluteTransform(const matrix4& transform)
{
    m_Transform = transform;
    m_Flags |= FLAG_ABSOLUTE;
    return true;
}

bool CGfxObject::_SetRenderPriority(uint32_t priority)
{
    OX_ASSERT((priority & ~PRIORITY_MAX_MASK) == 0);
    m_Hash = (m_Hash & ~PRIORITY_MAX_MASK) | (priority & PRIORITY_MAX_MASK);
    return true;
}

bool CGfxObject::_SetRenderGroup(uint32_t group)
{
    OX_ASSERT((group & ~GROUP_MAX_MASK) == 0);
    m_Hash = (m_Hash & ~(GROUP_MAX_MASK << PRIORITY_BITS)) | ((group & GROUP_MAX_MASK) << PRIORITY_BITS);
    return true;
}

bool CGfxObject::_SetRenderMask(uint16_t mask)
{
    m_RenderMask = mask;
    return true;
}

bool CGfxObject::_SetOwner(const std::shared_ptr<IGfxOwner>& owner)
{
    m_Owner = owner;
    return true;
}

bool CGfxObject::_SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>&)
{
    return false;
}

bool CGfxObject::ForceReloadVB()
{
    OX_LOG_DEBUG("CGfxObject::ForceReloadVB", 0, "Forcing reload vertex and index data for %d objects",
                 static_cast<int>(s_Objects.size()));
    for (CGfxObject* object : s_Objects)
        if (object->IsLoaded())
            object->OnForceReloadVB();
    return true;
}

void CGfxObject::ReleaseAllBuffers()
{
    for (CGfxObject* object : s_Objects)
        if (object->IsLoaded())
            object->OnReleaseBuffers();
}

void CGfxObject::RestoreAllBuffers()
{
    for (CGfxObject* object : s_Objects)
        if (object->IsLoaded())
            object->OnRestoreBuffers();
}

void CGfxObject::NotifyImageChanged(const std::shared_ptr<CGfxImage>& image)
{
    for (CGfxObject* object : s_Objects)
        object->OnImageChanged(image);
}
} // namespace ox
