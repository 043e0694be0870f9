#pragma once

// A label drawn over a background image that follows its text, as a whole
// or line by line. Drawing the background is the controls'; here are its
// members.

#include "Widgets/Label.h"

#include <string>

namespace ox
{
class CLabelWithBackground : public CLabel
{
    OX_RTTI_CLASS(CLabelWithBackground, CLabel)
public:
    enum : uint32_t
    {
        AdjustBackgroundFlag = 0x100000,
        BackgroundPerLineFlag = 0x200000,
        NoBackgroundInEmptyLineFlag = 0x400000,
    };

    CLabelWithBackground();

private:
    std::string m_BackgroundTexture;
    vec2 m_BackgroundOffset{30.0f, 10.0f};
    float m_BackgroundAlphaMultiplier = 0.6f;
};
} // namespace ox
