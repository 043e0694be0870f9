#pragma once

// A font for drawable tests and benchmarks: "Default" (or the lower-case name
// given) is described by the
// engine-core services and served as baked font data made in code, with
// glyphs of one box for the printable ASCII codes on one baked page.

#include "Interfaces/GfxFontServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
class CBakedTestFont
{
public:
    // Glyphs of width x height, top = height, advancing by advance; name is
    // the font's lower-case name as the font manager asks for it.
    CBakedTestFont(int advance, int width, int height, std::string name = "default");
    ~CBakedTestFont();
    CBakedTestFont(const CBakedTestFont&) = delete;
    CBakedTestFont& operator=(const CBakedTestFont&) = delete;

    // What the services answer for "Default"; edit it, then UpdateMetrics.
    SGfxFontDescription m_Description;

private:
    std::string m_Name;
    std::vector<uint8_t> m_Bytes;
};
} // namespace ox::test
