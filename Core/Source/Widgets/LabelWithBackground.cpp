#include "Widgets/LabelWithBackground.h"

#include "RTTI/MemberHandle.h"
#include "WidgetDeclare.h"

#include <array>

namespace ox
{
OX_RTTI_IMPLEMENT(CLabelWithBackground, "CLabelWithBackground", 0)

namespace
{
// Background Texture, the three flags, offset and alpha multiplier.
std::array<MemberHandle, 6> s_BackgroundHandles;
} // namespace

bool CLabelWithBackground::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLabelWithBackground;
    const size_t bits = offsetof(C, m_BoolFields);
    s_BackgroundHandles[0].Assign(widgets::AsImageFile(
        type->AddField(OX_RTTI_FIELD(type, C, m_BackgroundTexture, "", "Background Texture"))));
    s_BackgroundHandles[1].Assign(
        widgets::AddFlagField(type, bits, "Adjust background to text size", AdjustBackgroundFlag));
    s_BackgroundHandles[2].Assign(
        widgets::AddFlagField(type, bits, "Background per text line", BackgroundPerLineFlag));
    s_BackgroundHandles[3].Assign(
        widgets::AddFlagField(type, bits, "No Background in empty line", NoBackgroundInEmptyLineFlag));
    s_BackgroundHandles[4].Assign(
        type->AddField(OX_RTTI_FIELD(type, C, m_BackgroundOffset, "", "Background offset")));
    s_BackgroundHandles[5].Assign(type->AddField(
        OX_RTTI_FIELD(type, C, m_BackgroundAlphaMultiplier, "", "Background alpha multiplier")));
    return true;
}

CLabelWithBackground::CLabelWithBackground()
{
    m_BoolFields |= AdjustBackgroundFlag | NoBackgroundInEmptyLineFlag;
    m_BoolFields &= ~BackgroundPerLineFlag;
}
} // namespace ox
