#include "SceneDragGestureRecognizer.h"

#include "GestureMath.h"
#include "Input/LowInputEvent.h"

#include <algorithm>

namespace ox
{
CSceneDragGestureRecognizer::CSceneDragGestureRecognizer()
    : IGestureRecognizer(EGestureType::SceneDrag, false, false), m_startDistance(0.1f * PixelsPerCentimetre())
{
    m_info.type = EGestureType::SceneDrag;
}

void CSceneDragGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_lastPositions.clear();
    m_down.clear();
    m_mostDown = 0;
}

void CSceneDragGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (static_cast<int32_t>(touch.phase) > static_cast<int32_t>(ETouchPhase::Ended))
    {
        FailOrCancel();
        return;
    }
    m_lastPositions[touch.touchId] = touch.position;
    if (touch.phase == ETouchPhase::Began)
    {
        m_down.insert(touch.touchId);
        m_mostDown = std::max(m_mostDown, m_down.size());
    }
    else if (touch.phase == ETouchPhase::Ended || touch.phase == ETouchPhase::Cancelled)
    {
        m_down.erase(touch.touchId);
        if (m_down.size() == 1)
            m_reference = m_lastPositions[*m_down.begin()];
    }

    if (m_down.size() != 1)
    {
        if (IsRunning())
        {
            SetState(EGestureState::Ended);
            m_info.delta = {};
            m_info.velocity = {};
            ReportEnded();
        }
        if (m_down.empty())
        {
            if (IsPending())
                Fail();
        }
        else
        {
            // Fingers returned: the scene drag may start over.
            IGestureRecognizer::Reset();
        }
        return;
    }

    if (touch.phase != ETouchPhase::Moved || touch.touchId != *m_down.begin())
        return;
    if (IsPending())
    {
        m_info.position = touch.position;
        m_info.velocity = touch.velocity;
        if (GetState() == EGestureState::Possible && m_mostDown >= 2 &&
            Gesture::Distance(touch.position, m_reference) > m_startDistance)
            SetState(EGestureState::Waiting);
    }
    else if (IsRunning())
    {
        SetState(EGestureState::Updated);
        m_info.delta = Gesture::Sub(touch.position, m_info.position);
        m_info.position = touch.position;
        m_info.velocity = touch.velocity;
        ReportUpdated();
    }
}

void CSceneDragGestureRecognizer::OnStart()
{
    SetState(EGestureState::Began);
    m_info.delta = {};
    m_info.velocity = {};
    m_info.startPosition = m_reference;
    ReportBegan();
}
} // namespace ox
