#include "RecordingGfxRenderer.h"

#include <algorithm>

namespace ox
{
bool CRecordingGfxScene::Contains(const std::shared_ptr<IGfxObject>& object) const
{
    const CGfxObject* base = object ? object->AsObject() : nullptr;
    return base && std::find(m_Objects.begin(), m_Objects.end(), base) != m_Objects.end();
}

std::shared_ptr<IGfxObject2D> CRecordingGfxRenderer::Create(EGfxObjectKind kind)
{
    if (m_Factory)
        if (std::shared_ptr<IGfxObject2D> made = m_Factory(kind))
            return made;
    auto object = std::make_shared<CRecordingGfxObject>(kind, m_KeepOwners);
    m_Created.push_back(object);
    return object;
}
} // namespace ox
