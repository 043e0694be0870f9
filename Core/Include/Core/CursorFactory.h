#pragma once

// The engine core makes the cursor at start-up through this factory, which the
// cursor module fills; the core reaches the cursor only through ICursor.
// Without a factory the core has no cursor and its getter answers empty.

#include <functional>
#include <memory>

namespace ox
{
class ICursor;

std::function<std::shared_ptr<ICursor>()>& CursorFactory();
} // namespace ox
