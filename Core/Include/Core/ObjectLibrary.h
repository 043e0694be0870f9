#pragma once

// A library of reflected classes that registers with the engine core at
// start-up (the feature pack, the game's own classes, ...).

#include <string>

namespace ox
{
class IObjectLibrary
{
public:
    virtual ~IObjectLibrary() = default;
    virtual std::string GetName() const = 0;
};
} // namespace ox
