#pragma once

// The cursor of one walk over an object's child list. While the walk runs the
// object points its m_ChildCursor at it; the first insertion or removal in
// that child list copies the list as it was into the cursor and moves the
// walk onto the copy, so the walk goes on over the children the object had
// when the change happened.
//
// Updates borrow their cursors from the hierarchy's pool
// (CHierarchy::LockUpdateQueue / UnlockUpdateQueue); other walks
// (ForEachChild) keep one on the stack.

#include <cstddef>
#include <vector>

namespace ox
{
class CHierarchyObject;

struct SUpdateCursor
{
    // The child list as it was before the first change; empty until then.
    std::vector<CHierarchyObject*> m_Copy;
    // The walk has moved onto m_Copy.
    bool m_Copied = false;
    // The next entry to visit and the end, in whichever list is walked.
    size_t m_Position = 0;
    size_t m_End = 0;
};
} // namespace ox
