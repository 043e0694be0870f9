#pragma once

// The cursor types: their values and texts are the keys of preset fields and
// the names requests use.

#include <cstdint>
#include <string_view>

namespace ox
{
namespace ECursorType
{
enum TYPE : int32_t
{
    Default = 0,
    Pointer = 1,
    Hand = 2,
    Dragging = 3,
    Text = 4,
    Wait = 5,
    Help = 6,
    CloseUp = 7,
    PickUp = 8,
    Use = 9,
    QuestionMark = 10,
    NavBack = 11,
    NavForward = 12,
    NavForwardLeft = 13,
    NavForwardRight = 14,
    NavUp = 15,
    NavDown = 16,
    NavLeft = 17,
    NavRight = 18,
    Speech = 19,
    NavDownLeft = 20,
    NavDownRight = 21,
    HOPunish = 22,
    Gears = 23,
    Custom1 = 24,
    Custom10 = 33,
    Comment = 34,
    PointerActive = 35,
    InvItem = 36,
    InvItemActive = 37,
    StaticItem = 38,
    StaticItemActive = 39,
    Count = 40,
    // What FromString answers for a text that is no cursor type.
    NotAType = 41,
};

// The text of a type; "Unknown" from 40 on.
const char* ToString(int32_t type);
// The first type whose text equals the text exactly; NotAType otherwise.
TYPE FromString(std::string_view text);
} // namespace ECursorType
} // namespace ox
