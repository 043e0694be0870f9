#pragma once

// A condition that holds on the listed device presets ("Device List": their
// ids); an empty list holds nowhere.

#include "GameObjects/Condition.h"

#include <cstdint>
#include <vector>

namespace ox
{
class CDeviceCondition : public CCondition
{
    OX_RTTI_CLASS(CDeviceCondition, CCondition)
public:
    bool Evaluate() override { return CheckCondition(); }
    bool CheckCondition() const;

    std::vector<int32_t> m_DeviceList;
};
} // namespace ox
