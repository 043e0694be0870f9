#pragma once

// The script functions of CHierarchyObject whose declared signatures name the
// timer class. The timer class lives in a higher module, so that module
// installs the declarer from a static initialiser; CHierarchyObject's
// declaration runs it where each group belongs in its own declaration order.
// The decorated names (the keys of stored function references and trigger
// connections) are then those of the timer class itself.

#include <memory>

namespace ox
{
class CClassTypeInfo;

enum class ETimerFunctions
{
    // "InternalTimerCallback" and "StartInternalTimer".
    Start,
    // The static "CancelTimer" that takes a timer.
    Cancel,
};

using TimerFunctionDeclarer = void (*)(const std::shared_ptr<CClassTypeInfo>& type, ETimerFunctions group);

// Without a declarer (no timer class linked) the functions are not declared.
void SetTimerFunctionDeclarer(TimerFunctionDeclarer declarer);
} // namespace ox
