#include "Atlas/AtlasTextureEntry.h"

#include <cmath>
#include <limits>
#include <utility>

namespace ox
{
namespace
{
// One more than the largest pixel count.
constexpr double kExtentLimit = 4294967296.0;

double RoundedExtent(float from, float to)
{
    return std::fabs(static_cast<double>(to) - static_cast<double>(from)) + 0.5;
}

bool FitsFloat(double value)
{
    return std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}
} // namespace

uint32_t AtlasExtent(float from, float to)
{
    return static_cast<uint32_t>(RoundedExtent(from, to));
}

const char* CheckAtlasPlacement(const SAtlasPlacement& placement)
{
    const SAtlasPlacement& p = placement;
    for (float value : {p.m_AtlasWidth, p.m_AtlasHeight, p.m_Left, p.m_Right, p.m_Top, p.m_Bottom})
    {
        if (!std::isfinite(value))
            return "a coordinate is not a finite number";
    }
    if (!(p.m_AtlasWidth > 0.0f) || !(p.m_AtlasHeight > 0.0f))
        return "the atlas size is not positive";
    if (RoundedExtent(p.m_Left, p.m_Right) >= kExtentLimit ||
        RoundedExtent(p.m_Top, p.m_Bottom) >= kExtentLimit)
        return "the texture is too large";
    // A tiny atlas side can push a coordinate past the float range.
    for (float value : {p.m_Left, p.m_Right})
    {
        if (!FitsFloat(static_cast<double>(value) / p.m_AtlasWidth))
            return "a texture coordinate is out of range";
    }
    for (float value : {p.m_Top, p.m_Bottom})
    {
        if (!FitsFloat(static_cast<double>(value) / p.m_AtlasHeight))
            return "a texture coordinate is out of range";
    }
    return nullptr;
}

void PlaceAtlasTexture(const SAtlasPlacement& placement, SAtlasTextureEntry& entry)
{
    const SAtlasPlacement& p = placement;
    entry.m_Rect = {p.m_Left / p.m_AtlasWidth, p.m_Top / p.m_AtlasHeight, p.m_Right / p.m_AtlasWidth,
                    p.m_Bottom / p.m_AtlasHeight};
    entry.m_Turned = p.m_Turned;
    entry.m_Width = AtlasExtent(p.m_Left, p.m_Right);
    entry.m_Height = AtlasExtent(p.m_Top, p.m_Bottom);
    if (p.m_Turned)
        std::swap(entry.m_Width, entry.m_Height);
}
} // namespace ox
