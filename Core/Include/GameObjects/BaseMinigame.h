#pragma once

// The base of every minigame as far as input reads it: whether it runs and
// how it drops the object it holds. The minigame framework builds the rest.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CBaseMinigame : public CHierarchyObject
{
    OX_RTTI_CLASS(CBaseMinigame, CHierarchyObject)
public:
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    // Drops the object the minigame holds; the base holds none.
    virtual void DropHoldObject() {}

private:
    bool m_Active = false;
};
} // namespace ox
