#pragma once

// A filter that takes its part of the scene out of a platform's build: with
// "Remove" set, the build step removes it with everything below it.
//
// Minimal: holds only what the object model reads of it ("Remove"); the
// game-object subsystem completes it (its children go when it loads).

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CPlatformFilter : public CHierarchyObject
{
    OX_RTTI_CLASS(CPlatformFilter, CHierarchyObject)
public:
    bool IsRemoveSet() const { return m_Remove; }
    void SetRemove(bool remove) { m_Remove = remove; }

private:
    bool m_Remove = false;
};
} // namespace ox
