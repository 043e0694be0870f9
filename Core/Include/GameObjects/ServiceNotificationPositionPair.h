#pragma once

// For one platform service, the screen corner where that service shows its own
// achievement notifications. Minimal: the two values the project hands to the
// service; the achievement subsystem completes it.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <cstdint>

namespace ox
{
class CServiceNotificationPositionPair : public CHierarchyObject
{
    OX_RTTI_CLASS(CServiceNotificationPositionPair, CHierarchyObject)
public:
    // "Service": the platform (a Credentials value; 0 "None").
    int32_t GetService() const { return m_Service; }
    // "Position": 0 top left, 1 top right, 2 bottom left, 3 bottom right,
    // 4 top middle, 5 bottom middle.
    int32_t GetPosition() const { return m_Position; }

private:
    int32_t m_Service = 0;
    int32_t m_Position = 0;
};
} // namespace ox
