#pragma once

// A font for drawable tests and benchmarks: "Default" is described by the
// engine-core services and served as baked font data made in code, with
// glyphs of one box for the printable ASCII codes on one baked page.

#include "Interfaces/GfxFontServices.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox::test
{
class CBakedTestFont
{
public:
    // Glyphs of width x height, top = height, advancing by advance.
    CBakedTestFont(int advance, int width, int height);
    ~CBakedTestFont();
    CBakedTestFont(const CBakedTestFont&) = delete;
    CBakedTestFont& operator=(const CBakedTestFont&) = delete;

    // What the services answer for "Default"; edit it, then UpdateMetrics.
    SGfxFontDescription m_Description;

private:
    std::vector<uint8_t> m_Bytes;
};
} // namespace ox::test
