#include "Input/WidgetsInputManager.h"

namespace ox
{
void CWidgetsInputManager::SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy)
{
    if (GetHierarchy() != hierarchy)
    {
        Reset();
        m_hierarchy = hierarchy;
    }
}

int32_t CWidgetsInputManager::CreateSequence(const vec2&, bool mouse, bool platformGesture)
{
    const int32_t id = mouse ? MOUSE_SEQUENCE_ID : platformGesture ? PLATFORM_SEQUENCE_ID : TOUCH_SEQUENCE_ID;
    m_sequences.insert(id);
    return id;
}

int32_t CWidgetsInputManager::CreateSequenceForWidget(const std::shared_ptr<CWidget>&, bool)
{
    m_sequences.insert(MOUSE_SEQUENCE_ID);
    return MOUSE_SEQUENCE_ID;
}

void CWidgetsInputManager::GetGestureTypesForSequenceId(int32_t, CGestureTypeSet& types)
{
    types = m_gestureTypes;
}
} // namespace ox
