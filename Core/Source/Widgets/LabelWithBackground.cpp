#include "Widgets/LabelWithBackground.h"

#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "RTTI/MemberHandle.h"
#include "Utilities/Log.h"
#include "WidgetDeclare.h"

#include <algorithm>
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

CLabelWithBackground::~CLabelWithBackground() = default;

void CLabelWithBackground::SetBackgroundTexture(const std::string& name)
{
    if (name == m_BackgroundTexture)
        return;
    m_BackgroundTexture = name;
    NotifyFieldChanged(s_BackgroundHandles[0].Get());
}

color CLabelWithBackground::BackgroundColor(uint32_t line)
{
    color value = GetColorAbsolute();
    value.a *= m_BackgroundAlphaMultiplier;
    const bool emptyLine = line < GetLines().size() && GetLines()[line]->GetText().empty();
    if (emptyLine && IsFlagSet(BackgroundPerLineFlag) && IsFlagSet(NoBackgroundInEmptyLineFlag))
        value.a = 0.0f;
    return value;
}

void CLabelWithBackground::RemoveBackgrounds()
{
    while (!m_Backgrounds.empty())
    {
        RemoveGfx(m_Backgrounds.back());
        m_Backgrounds.pop_back();
    }
}

bool CLabelWithBackground::PrepareBackgrounds(uint32_t count)
{
    while (m_Backgrounds.size() > count)
    {
        RemoveGfx(m_Backgrounds.back());
        m_Backgrounds.pop_back();
    }
    while (m_Backgrounds.size() < count)
    {
        const std::shared_ptr<IGfxObject2D> added = AddImage2D();
        std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(added);
        if (!image)
        {
            if (added)
                RemoveGfx(added);
            return false;
        }
        MoveGfxToFront(added); // beneath the text
        image->SetAlphaMode(EGfxAlphaMode::DEFAULT);
        m_Backgrounds.push_back(std::move(image));
    }
    const bool visible = IsVisible();
    for (uint32_t i = 0; i < m_Backgrounds.size(); ++i)
    {
        m_Backgrounds[i]->SetColor(BackgroundColor(i));
        m_Backgrounds[i]->SetImageName(m_BackgroundTexture);
        m_Backgrounds[i]->SetVisible(visible);
    }
    return true;
}

void CLabelWithBackground::UpdateBackgrounds()
{
    static const char* const kFunction = "ox::CLabelWithBackground::UpdateBackgrounds";
    if (m_BackgroundTexture.empty())
    {
        RemoveBackgrounds();
        return;
    }
    const auto& lines = GetLines();
    const bool perLine = IsFlagSet(BackgroundPerLineFlag);
    if (!PrepareBackgrounds(perLine ? static_cast<uint32_t>(lines.size()) : 1u))
        return;
    const bool toText = IsFlagSet(AdjustBackgroundFlag);
    const vec2& offset = m_BackgroundOffset;
    const auto place = [&](IGfxImage2D& image, float x, float y, float w, float h)
    {
        image.SetSize(w + 2.0f * offset.x, h + 2.0f * offset.y);
        matrix4 transform;
        transform.m[12] = x - offset.x;
        transform.m[13] = y - offset.y;
        image.SetTransform(transform);
    };
    if (perLine)
    {
        if (m_Backgrounds.size() != lines.size())
            OX_ASSERT_HANDLER(__FILE__, __LINE__, kFunction, "m_Backgrounds.size() == m_Lines.size()");
        const size_t count = std::min(m_Backgrounds.size(), lines.size());
        for (uint32_t i = 0; i < count; ++i)
        {
            const float w = toText ? lines[i]->GetTextWidth() : CWidget::GetWidth();
            place(*m_Backgrounds[i], GetLineOffsetX(i), GetLineOffsetY(i), w, GetLineHeight());
        }
        return;
    }
    if (m_Backgrounds.size() != 1)
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, kFunction, "m_Backgrounds.size() == 1");
        return;
    }
    const float h = GetLineHeight() > 0.0f ? GetLineHeight() : CWidget::GetHeight();
    float w = CWidget::GetWidth();
    if (toText)
    {
        w = 0.0f;
        for (const auto& line : lines)
            w = std::max(w, line->GetTextWidth());
    }
    place(*m_Backgrounds[0], GetLineOffsetX(0), GetLineOffsetY(0), w, h);
}

void CLabelWithBackground::TransformColor()
{
    CLabel::TransformColor();
    for (uint32_t i = 0; i < m_Backgrounds.size(); ++i)
        m_Backgrounds[i]->SetColor(BackgroundColor(i));
}

void CLabelWithBackground::Deinitialize(uint32_t reason)
{
    RemoveBackgrounds();
    CLabel::Deinitialize(reason);
}

void CLabelWithBackground::OnPropertyChange(const CClassField& field)
{
    CLabel::OnPropertyChange(field);
    for (const MemberHandle& handle : s_BackgroundHandles)
    {
        if (handle.Refers(field))
        {
            UpdateBackgrounds();
            return;
        }
    }
}
} // namespace ox
