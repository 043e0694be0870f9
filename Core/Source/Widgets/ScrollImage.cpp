#include "Widgets/ScrollImage.h"

#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/2D/IGfxWideImage2D.h"
#include "Utilities/MathOps.h"
#include "WidgetDeclare.h"

#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CScrollImage, "CScrollImage", 0)

bool CScrollImage::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScrollImage;
    type->AddField(OX_RTTI_FIELD(type, C, m_Images, "", "Images"));
    widgets::AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_UsedDotFilename, "", "Used Dot Filename")));
    widgets::AsImageFile(
        type->AddField(OX_RTTI_FIELD(type, C, m_UnusedDotFilename, "", "Unused Dot Filename")));
    type->AddField(OX_RTTI_FIELD(type, C, m_DotsPositionInPercent, "", "Dots Position In Percent"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScrollTime, "", "Auto Scroll Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScrollAnimationTime, "", "Auto Scroll Animation Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScroll, "", "Auto Scroll"));
    return true;
}

bool CScrollImage::ComputeStrip(size_t count, float position, float width, SStrip& strip)
{
    if (count == 0 || !(width > 0.0f))
        return false;
    const auto n = static_cast<float>(count);
    // Wrap with fmod: adding n until the position is not negative would
    // never end for a huge negative position.
    float p = std::isfinite(position) ? std::fmod(position, n) : 0.0f;
    if (p < 0.0f)
        p += n;
    const float whole = std::trunc(p);
    const auto index = static_cast<long long>(whole);
    strip.m_Current =
        static_cast<size_t>((index + static_cast<long long>(count)) % static_cast<long long>(count));
    strip.m_Next = (strip.m_Current + 1) % count;
    const float frac = p - whole;
    strip.m_NextShown = frac != 0.0f;
    const float w1 = std::trunc((1.0f - frac) * width + 0.5f);
    strip.m_CurrentWidth = w1;
    strip.m_CurrentU0 = 1.0f - w1 / width;
    strip.m_NextX = w1 - 1.0f;
    strip.m_NextWidth = width - strip.m_NextX;
    strip.m_NextU1 = strip.m_NextWidth / width;
    return true;
}

int CScrollImage::ComputeDot(size_t count, float position)
{
    if (count == 0 || !std::isfinite(position))
        return count == 0 ? -1 : 0;
    const double rounded = std::trunc(static_cast<double>(position) + 0.5);
    if (rounded < 0.0)
        return -1;
    return static_cast<int>(std::fmod(rounded, static_cast<double>(count)));
}

void CScrollImage::LayoutImages()
{
    SStrip strip;
    if (!ComputeStrip(m_ImageDrawables.size(), m_Position, GetWidth(), strip))
        return;
    const bool visible = IsVisible();
    for (size_t i = 0; i < m_ImageDrawables.size(); ++i)
        if (m_ImageDrawables[i])
            m_ImageDrawables[i]->SetVisible(
                visible && (i == strip.m_Current || (i == strip.m_Next && strip.m_NextShown)));
    const float height = GetHeight();
    // With one image the current and the next are the same drawable: the
    // second placement stays.
    if (const auto& current = m_ImageDrawables[strip.m_Current])
    {
        current->SetSize(strip.m_CurrentWidth, height);
        current->SetTransform(CreateTranslation(0.0f, 0.0f, 0.0f));
        current->SetTextureRect(strip.m_CurrentU0, 0.0f, 1.0f, 1.0f);
    }
    if (const auto& next = m_ImageDrawables[strip.m_Next])
    {
        next->SetSize(strip.m_NextWidth, height);
        next->SetTransform(CreateTranslation(strip.m_NextX, 0.0f, 0.0f));
        next->SetTextureRect(0.0f, 0.0f, strip.m_NextU1, 1.0f);
    }
}

void CScrollImage::UpdateDots()
{
    if (m_Dots.empty())
        return;
    const int current =
        ComputeDot(m_ImageDrawables.empty() ? m_Dots.size() : m_ImageDrawables.size(), m_Position);
    for (size_t i = 0; i < m_Dots.size(); ++i)
        if (m_Dots[i])
            m_Dots[i]->SetImageName(static_cast<int>(i) == current ? m_UsedDotFilename : m_UnusedDotFilename);
}
} // namespace ox
