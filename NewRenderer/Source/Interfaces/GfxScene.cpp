#include "Interfaces/GfxScene.h"

#include "Interfaces/GfxObject.h"
#include "Resources/RenderList.h"
#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
CGfxScene::~CGfxScene()
{
    if (!m_Objects.empty())
    {
        OX_LOG_WARNING("CGfxScene::~CGfxScene", 0, "Scene still have %d objects !",
                       static_cast<int>(m_Objects.size()));
        for (CGfxObject* object : m_Objects)
            object->m_Scene = nullptr;
    }
}

bool CGfxScene::_AddObject(const std::shared_ptr<IGfxObject>& object)
{
    CGfxObject* base = object ? object->AsObject() : nullptr;
    if (!base)
        return false;
    if (base->m_Scene)
        base->m_Scene->RemoveObject(object);
    base->m_Scene = this;
    m_Objects.push_back(base);
    if (m_Objects.size() > m_CapacityMark)
    {
        m_CapacityMark += CAPACITY_STEP;
        OnCapacityGrown();
    }
    return true;
}

bool CGfxScene::_RemoveObject(const std::shared_ptr<IGfxObject>& object)
{
    CGfxObject* base = object ? object->AsObject() : nullptr;
    if (!base)
        return false;
    const auto it = std::find(m_Objects.begin(), m_Objects.end(), base);
    if (it == m_Objects.end())
        return false;
    base->m_Scene = nullptr;
    m_Objects.erase(it);
    return true;
}

bool CGfxScene::_RemoveAllObjects()
{
    for (CGfxObject* object : m_Objects)
        object->m_Scene = nullptr;
    m_Objects.clear();
    return true;
}

void CGfxScene::ForgetObject(CGfxObject* object)
{
    const auto it = std::find(m_Objects.begin(), m_Objects.end(), object);
    if (it != m_Objects.end())
        m_Objects.erase(it);
}

bool CGfxScene::HasDescendant(const CGfxScene* scene) const
{
    for (const std::weak_ptr<CGfxScene>& entry : m_Scenes)
    {
        const std::shared_ptr<CGfxScene> child = entry.lock();
        if (child && (child.get() == scene || child->HasDescendant(scene)))
            return true;
    }
    return false;
}

bool CGfxScene::AddScene(const std::shared_ptr<IGfxScene>& scene)
{
    CGfxScene* base = scene ? scene->AsScene() : nullptr;
    if (!base)
        return false;
    const std::shared_ptr<CGfxScene> self = base->weak_from_this().lock();
    if (!self)
        return false;
    for (const std::weak_ptr<CGfxScene>& entry : m_Scenes)
        if (entry.lock() == self)
            return false;
    // A scene tree must stay a tree: the recursive walks would never end on
    // a cycle.
    if (base == this || base->HasDescendant(this))
    {
        OX_LOG_WARNING("CGfxScene::AddScene", 0, "Refusing a scene that would make a cycle");
        return false;
    }
    m_Scenes.push_back(self);
    return true;
}

bool CGfxScene::RemoveScene(const std::shared_ptr<IGfxScene>& scene)
{
    CGfxScene* base = scene ? scene->AsScene() : nullptr;
    if (!base)
        return false;
    for (auto it = m_Scenes.begin(); it != m_Scenes.end(); ++it)
    {
        if (it->lock().get() == base)
        {
            m_Scenes.erase(it);
            return true;
        }
    }
    return false;
}

bool CGfxScene::RemoveAllScenes()
{
    m_Scenes.clear();
    return true;
}

bool CGfxScene::GatherScenes(std::vector<std::shared_ptr<IGfxScene>>& scenes)
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        if (const std::shared_ptr<CGfxScene> child = m_Scenes[i].lock())
        {
            scenes.push_back(child);
            child->GatherScenes(scenes);
        }
    }
    return true;
}

void CGfxScene2D::CollectDrawables(RenderList& list, uint32_t minKey, uint32_t maxKey, uint16_t mask,
                                   uint32_t value)
{
    list.Collect(m_Objects, minKey, maxKey, mask, value);
    for (size_t i = 0; i < m_Scenes.size();)
    {
        const std::shared_ptr<CGfxScene> child = m_Scenes[i].lock();
        if (!child)
        {
            m_Scenes.erase(m_Scenes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (CGfxScene2D* child2D = child->AsScene2D())
            child2D->CollectDrawables(list, minKey, maxKey, mask, value);
        ++i;
    }
}

void CGfxScene2D::CollectOwnDrawables(RenderList& list, uint32_t minKey, uint32_t maxKey, uint16_t mask,
                                      uint32_t value)
{
    list.Collect(m_Objects, minKey, maxKey, mask, value);
}
} // namespace ox
