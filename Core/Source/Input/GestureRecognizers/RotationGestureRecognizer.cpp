#include "RotationGestureRecognizer.h"

#include <cmath>

namespace ox
{
namespace
{
constexpr float kStartAngle = 0.17453294f;

// The angle of the line from the first finger to the second, 0..2 pi, with
// y pointing up.
float FingerAngle(const vec2& first, const vec2& second)
{
    return Gesture::Positive(std::atan2(-(second.y - first.y), second.x - first.x));
}
} // namespace

CRotationGestureRecognizer::CRotationGestureRecognizer()
    : CTwoFingerGestureRecognizer(EGestureType::Rotation, "m_rotTouchCode2 == -1")
{
    m_info.type = EGestureType::Rotation;
}

// Differences of angles are taken into -pi..pi, so a finger line crossing
// the zero direction does not jump by a full turn.
bool CRotationGestureRecognizer::HasChangedEnough() const
{
    return std::fabs(Gesture::Wrap(FingerAngle(m_fingers.current1, m_fingers.current2) -
                                   FingerAngle(m_fingers.start1, m_fingers.start2))) > kStartAngle;
}

void CRotationGestureRecognizer::UpdateRecord()
{
    const float previous = m_info.rotation;
    m_info.position = m_fingers.Midpoint();
    m_info.rotation = Gesture::Wrap(FingerAngle(m_fingers.start1, m_fingers.start2) -
                                    FingerAngle(m_fingers.current1, m_fingers.current2));
    m_info.rotationChange = Gesture::Wrap(m_info.rotation - previous);
}

void CRotationGestureRecognizer::StartRecord()
{
    m_info.rotation = m_info.rotationChange = 0.0f;
    m_info.position = m_fingers.Midpoint();
}
} // namespace ox
