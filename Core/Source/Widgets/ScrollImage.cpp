#include "Widgets/ScrollImage.h"

#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/2D/IGfxWideImage2D.h"
#include "Utilities/MathOps.h"
#include "WidgetDeclare.h"
#include "Widgets/WidgetServices.h"

#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CScrollImage, "CScrollImage", 0)

namespace
{
// Fields whose change rebuilds the drawables, and those that re-lay them.
constexpr const char* kScrollImageRebuildFields[] = {"Images", "Dots Position In Percent",
                                                     "Used Dot Filename", "Unused Dot Filename"};

} // namespace

bool CScrollImage::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScrollImage;
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Auto Scroll", AutoScrollFlag);
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScrollTime, "", "Auto Scroll Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScrollAnimationTime, "", "Auto Scroll Animation Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DotsPositionInPercent, "", "Dots Position In Percent"));
    widgets::AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_UsedDotFilename, "", "Used Dot Filename")));
    widgets::AsImageFile(
        type->AddField(OX_RTTI_FIELD(type, C, m_UnusedDotFilename, "", "Unused Dot Filename")));
    widgets::AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_ImageFilenames, "", "Images")));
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

void CScrollImage::CreateImages()
{
    const size_t n = m_ImageFilenames.size();
    while (m_Images.size() > n)
    {
        if (m_Images.back())
            RemoveGfx(m_Images.back());
        m_Images.pop_back();
    }
    // A drawable the renderer cannot give stays an empty entry, so that the
    // indices keep matching the names.
    while (m_Images.size() < n)
        m_Images.push_back(std::dynamic_pointer_cast<IGfxWideImage2D>(AddWideImage2D()));
    for (const std::shared_ptr<IGfxImage2D>& dot : m_Dots)
        if (dot)
            RemoveGfx(dot);
    m_Dots.clear();
    const bool useDots = !m_UsedDotFilename.empty() && !m_UnusedDotFilename.empty();
    if (useDots)
        for (size_t i = 0; i < n; ++i)
            m_Dots.push_back(std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D()));

    const float width = GetWidth();
    const float height = GetHeight();
    for (size_t i = 0; i < n; ++i)
        if (const std::shared_ptr<IGfxWideImage2D>& image = m_Images[i])
        {
            image->SetImageName(WidgetResolveImageName(m_ImageFilenames[i]));
            image->SetSize(width, height);
            image->SetVisible(false);
        }
    const float x0 = width * m_DotsPositionInPercent.x * 0.01f;
    const float y0 = height * m_DotsPositionInPercent.y * 0.01f;
    const bool visible = IsVisible();
    for (size_t i = 0; i < m_Dots.size(); ++i)
    {
        const std::shared_ptr<IGfxImage2D>& dot = m_Dots[i];
        if (!dot)
            continue;
        dot->SetImageName(WidgetResolveImageName(m_UnusedDotFilename));
        dot->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(1));
        const float w = dot->GetTextureWidth();
        dot->SetSize(w, dot->GetTextureHeight());
        // The row of dots is centred on x0.
        const float x = std::trunc(static_cast<float>(i) * w - static_cast<float>(n) * w * 0.5f + x0 + 0.5f);
        dot->SetTransform(CreateTranslation(x, std::trunc(y0 + 0.5f), 0.0f));
        dot->SetVisible(visible);
    }
}

void CScrollImage::LayoutImages()
{
    SStrip strip;
    if (!ComputeStrip(m_Images.size(), m_Position, GetWidth(), strip))
        return;
    const bool visible = IsVisible();
    for (size_t i = 0; i < m_Images.size(); ++i)
        if (m_Images[i])
            m_Images[i]->SetVisible(visible &&
                                    (i == strip.m_Current || (i == strip.m_Next && strip.m_NextShown)));
    const float height = GetHeight();
    // With one image the current and the next are the same drawable: the
    // second placement stays.
    if (const auto& current = m_Images[strip.m_Current])
    {
        current->SetSize(strip.m_CurrentWidth, height);
        current->SetTransform(CreateTranslation(0.0f, 0.0f, 0.0f));
        current->SetTextureRect(strip.m_CurrentU0, 0.0f, 1.0f, 1.0f);
    }
    if (const auto& next = m_Images[strip.m_Next])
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
    const int current = ComputeDot(m_Images.empty() ? m_Dots.size() : m_Images.size(), m_Position);
    for (size_t i = 0; i < m_Dots.size(); ++i)
        if (m_Dots[i])
            m_Dots[i]->SetImageName(WidgetResolveImageName(
                static_cast<int>(i) == current ? m_UsedDotFilename : m_UnusedDotFilename));
}

// ---- Glides -------------------------------------------------------------------------------

void CScrollImage::StartGlide(float target)
{
    m_AutoScrollCountdown = m_AutoScrollTime;
    m_Gliding = true;
    m_GlideElapsed = 0.0f;
    m_GlideStart = m_Position;
    m_GlideTarget = target;
    m_GlideDuration = std::fabs(m_Position - target) * m_AutoScrollAnimationTime;
}

void CScrollImage::GoToNext()
{
    StartGlide(std::floor(m_Position) + 1.0f);
}

void CScrollImage::GoToPrevious()
{
    StartGlide(std::ceil(m_Position) - 1.0f);
}

// A negative position (dragged right from the first picture) settles on its
// nearest picture too; the glide's end wraps it.
void CScrollImage::SnapToNearest()
{
    StartGlide(std::floor(m_Position + 0.5f));
}

void CScrollImage::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (m_Images.empty())
        return;
    if (m_Gliding)
    {
        m_GlideElapsed += deltaTime;
        if (!(m_GlideElapsed < m_GlideDuration))
        {
            m_Gliding = false;
            const float n = static_cast<float>(m_Images.size());
            const float landed = std::fmod(std::trunc(n + m_GlideTarget + 0.5f), n);
            m_Position = landed < 0.0f ? landed + n : landed;
            UpdateDots();
        }
        else
        {
            const float t = m_GlideElapsed / m_GlideDuration;
            // A Catmull-Rom segment through 0, 0, 1, 1: fast at first, easing in.
            const float w = (-2.0f * t * t * t + 3.0f * t * t + t) * 0.5f;
            m_Position = m_GlideStart + (m_GlideTarget - m_GlideStart) * w;
        }
        LayoutImages();
        return;
    }
    if (m_Dragging || m_Pressed || (m_BoolFields & AutoScrollFlag) == 0)
        return;
    m_AutoScrollCountdown -= deltaTime;
    if (m_AutoScrollCountdown < 0.0f)
    {
        m_AutoScrollCountdown = 0.0f;
        GoToNext();
    }
}

// ---- Input --------------------------------------------------------------------------------

void CScrollImage::GetGestureTypes(CGestureTypeSet& types) const
{
    CWidget::GetGestureTypes(types);
    types.Insert(EGestureType::Tap);
    types.Insert(EGestureType::Drag);
    types.Insert(EGestureType::Press);
}

void CScrollImage::DragStart(SDragGestureEventInfo& drag)
{
    drag.renderGroup = static_cast<int32_t>(GetRenderGroup());
    m_PressPoint = PointWorldToLocal(drag.startPosition, false);
    m_PressPosition = m_Position;
    m_Dragging = true;
    m_Gliding = false;
}

// The pictures follow the finger; the widget itself stays.
void CScrollImage::DragUpdate(SDragGestureEventInfo& drag)
{
    m_DragVelocity = VectorWorldToLocal(drag.velocity).x;
    const float width = GetWidth();
    const float f =
        width > 0.0f ? (PointWorldToLocal(drag.position, false).x - m_PressPoint.x) / width : 1.0f;
    m_Position = m_PressPosition - f;
    LayoutImages();
}

void CScrollImage::DragEnd(SDragGestureEventInfo&)
{
    if (std::fabs(m_DragVelocity) > kFlingSpeed)
    {
        if (m_DragVelocity < 0.0f)
            GoToNext();
        else
            GoToPrevious();
    }
    else
        SnapToNearest();
    EndDrag();
}

void CScrollImage::DragCancel(SDragGestureEventInfo&)
{
    SnapToNearest();
    EndDrag();
}

void CScrollImage::EndDrag()
{
    m_Dragging = false;
    m_PressPoint = vec2{};
    m_PressPosition = 0.0f;
    m_DragVelocity = 0.0f;
}

// A finger resting on the carousel holds the automatic advance.
void CScrollImage::GestureStart(SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::Press)
        m_Pressed = true;
}

void CScrollImage::GestureEnd(SGestureEventInfo* gesture)
{
    if (!gesture || gesture->type != EGestureType::Press)
        return;
    m_Pressed = false;
    m_AutoScrollCountdown = m_AutoScrollTime;
}

void CScrollImage::GestureCancel(SGestureEventInfo* gesture)
{
    GestureEnd(gesture);
}

// ---- Life cycle ---------------------------------------------------------------------------

void CScrollImage::OnLoad()
{
    CWidget::OnLoad();
    m_AutoScrollCountdown = m_AutoScrollTime;
    CreateImages();
    LayoutImages();
    UpdateDots();
}

void CScrollImage::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    bool rebuild = false;
    for (const char* rebuilding : kScrollImageRebuildFields)
        rebuild = rebuild || name == rebuilding;
    if (rebuild)
        CreateImages();
    if (rebuild || name == "Width" || name == "Height")
    {
        LayoutImages();
        UpdateDots();
    }
}

void CScrollImage::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    const size_t n = m_Images.size();
    if (!IsVisible() || n == 0 || !std::isfinite(m_Position))
        return;
    const float rounded = std::trunc(m_Position + 0.5f);
    const long long count = static_cast<long long>(n);
    const auto wrap = [count](long long i) { return static_cast<size_t>(((i % count) + count) % count); };
    const size_t current = wrap(static_cast<long long>(rounded));
    size_t neighbour = current;
    if (m_Position > rounded)
        neighbour = wrap(static_cast<long long>(rounded) + 1);
    else if (m_Position < rounded)
        neighbour = wrap(static_cast<long long>(rounded) - 1);
    for (size_t i = 0; i < n; ++i)
        if (m_Images[i] && i != current && i != neighbour)
            m_Images[i]->SetVisible(false);
}
} // namespace ox
