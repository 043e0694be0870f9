#pragma once

// The root object of a hierarchy, with the location events. Its name is the
// hierarchy's when that is not empty.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CHierarchyRoot : public CHierarchyObject
{
    OX_RTTI_CLASS(CHierarchyRoot, CHierarchyObject)
public:
    enum : uint32_t
    {
        FirstEnterFlag = 0x1,
        FirstEnterPassedFlag = 0x2,
    };

    CHierarchyRoot();

    const std::string& GetName() const override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    bool IsFirstEnterSet() const { return (m_BoolFields & FirstEnterFlag) != 0; }
    bool IsFirstEnterPassed() const { return (m_BoolFields & FirstEnterPassedFlag) != 0; }
};
} // namespace ox
