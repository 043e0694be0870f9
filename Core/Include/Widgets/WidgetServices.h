#pragma once

// What the widget module asks of the layers above it (the project and the
// locale system). The engine core fills it at start-up and clears it at
// shut-down; until then it answers as a headless engine would. Tests fill it
// themselves.

#include "Utilities/MathTypes.h"

#include <functional>
#include <string>

namespace ox
{
struct SWidgetServices
{
    // The current project's screen size; 1024 by 768 without a project.
    std::function<vec2()> m_ScreenSize;
    // The locale system's current language; empty without one.
    std::function<std::string()> m_Language;
};

SWidgetServices& WidgetServices();
// The answers with the headless fall-backs applied.
vec2 GetWidgetScreenSize();
std::string GetWidgetLanguage();
} // namespace ox
