#include "Cursor/CursorType.h"

namespace ox
{
namespace
{
const char* const kTypeNames[ECursorType::Count] = {
    "Default",
    "Pointer",
    "Hand",
    "Dragging",
    "Text",
    "Wait",
    "Help",
    "Close Up",
    "Pick Up",
    "Use",
    "Question Mark",
    "Nav Back",
    "Nav Forward",
    "Nav Forward Left",
    "Nav Forward Right",
    "Nav Up",
    "Nav Down",
    "Nav Left",
    "Nav Right",
    "Speech",
    "Nav Down Left",
    "Nav Down Right",
    "HO Punish",
    "Gears",
    "Custom 1",
    "Custom 2",
    "Custom 3",
    "Custom 4",
    "Custom 5",
    "Custom 6",
    "Custom 7",
    "Custom 8",
    "Custom 9",
    "Custom 10",
    "Comment",
    "Pointer Active",
    "Inv Item",
    "Inv Item Active",
    "Static Item",
    "Static Item Active",
};
} // namespace

const char* ECursorType::ToString(int32_t type)
{
    return type >= 0 && type < Count ? kTypeNames[type] : "Unknown";
}

ECursorType::TYPE ECursorType::FromString(std::string_view text)
{
    for (int32_t type = 0; type < Count; ++type)
        if (text == kTypeNames[type])
            return static_cast<TYPE>(type);
    return NotAType;
}
} // namespace ox
