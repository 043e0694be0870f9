#include "Input/GestureSequence.h"

#include "Input/IGestureRecognizer.h"
#include "Input/IWidgetsInputManager.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
// Waiting, Recognized, Began, Updated or Ended: the gesture has been seen.
bool IsSeen(EGestureState state)
{
    return state == EGestureState::Waiting || state == EGestureState::Recognized ||
           state == EGestureState::Began || state == EGestureState::Updated || state == EGestureState::Ended;
}

bool Compatible(const IGestureRecognizer& a, const IGestureRecognizer& b)
{
    return a.GetSimultaneousTypes().Contains(b.GetType()) || b.GetSimultaneousTypes().Contains(a.GetType());
}
} // namespace

std::shared_ptr<CGestureSequence>
CGestureSequence::Create(int32_t sequenceId, const std::shared_ptr<IWidgetsInputManager>& manager)
{
    if (!manager)
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, "eventsListener");
        return nullptr;
    }
    return std::shared_ptr<CGestureSequence>(new CGestureSequence(sequenceId, manager));
}

CGestureSequence::CGestureSequence(int32_t sequenceId, const std::shared_ptr<IWidgetsInputManager>& manager)
    : m_sequenceId(sequenceId), m_manager(manager)
{
    CGestureTypeSet types;
    manager->GetGestureTypesForSequenceId(sequenceId, types);
    types.ForEach(
        [&](EGestureType type)
        {
            if (std::shared_ptr<IGestureRecognizer> recognizer =
                    IGestureRecognizer::Create(type, sequenceId, manager))
                m_recognizers.push_back(std::move(recognizer));
            if (type == EGestureType::Grab)
            {
                std::shared_ptr<IGestureRecognizer> secondDrag =
                    IGestureRecognizer::Create(EGestureType::SecondDrag, sequenceId, manager);
                m_secondDrag = secondDrag;
                m_recognizers.push_back(std::move(secondDrag));
            }
        });
}

CGestureSequence::~CGestureSequence()
{
    m_recognizers.clear();
    if (std::shared_ptr<IWidgetsInputManager> manager = m_manager.lock())
        manager->RemoveSequence(m_sequenceId);
}

void CGestureSequence::AddTouchEvent(const STouchEventInfo& touch)
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_recognizers)
        recognizer->AddTouchEvent(touch);
    Resolve();
}

void CGestureSequence::TimeTick(uint32_t now)
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_recognizers)
        recognizer->TimeTick(now);
    Resolve();
}

IGestureRecognizer* CGestureSequence::Find(int32_t type) const
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_recognizers)
        if (static_cast<int32_t>(recognizer->GetType()) == type)
            return recognizer.get();
    return nullptr;
}

CGestureSequence::EVerdict CGestureSequence::MayStart(const IGestureRecognizer& recognizer) const
{
    bool wait = false;
    bool fail = false;
    recognizer.GetRequiredFailures().ForEach(
        [&](EGestureType type)
        {
            const IGestureRecognizer* other = Find(static_cast<int32_t>(type));
            if (!other)
                return;
            const EGestureState state = other->GetState();
            if (state == EGestureState::Recognized || state == EGestureState::Ended)
                fail = true;
            else if (state != EGestureState::Cancelled && state != EGestureState::Failed)
                wait = true;
        });
    if (fail)
        return EVerdict::Fail;
    if (wait)
        return EVerdict::Wait;

    recognizer.GetExclusions().ForEach(
        [&](EGestureType type)
        {
            const IGestureRecognizer* other = Find(static_cast<int32_t>(type));
            if (other && IsSeen(other->GetState()))
                fail = true;
        });
    for (const std::shared_ptr<IGestureRecognizer>& other : m_recognizers)
        if (other.get() != &recognizer && IsSeen(other->GetState()) &&
            other->GetBlockedTypes().Contains(recognizer.GetType()))
            fail = true;
    return fail ? EVerdict::Fail : EVerdict::Start;
}

void CGestureSequence::Resolve()
{
    std::vector<IGestureRecognizer*> starters;
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_recognizers)
    {
        if (recognizer->GetState() != EGestureState::Waiting)
            continue;
        switch (MayStart(*recognizer))
        {
        case EVerdict::Start:
            starters.push_back(recognizer.get());
            break;
        case EVerdict::Fail:
            recognizer->Fail();
            break;
        case EVerdict::Wait:
            break;
        }
    }
    for (IGestureRecognizer* starter : starters)
    {
        for (const std::shared_ptr<IGestureRecognizer>& other : m_recognizers)
        {
            const EGestureState state = other->GetState();
            if (other.get() != starter &&
                (state == EGestureState::Began || state == EGestureState::Updated) &&
                !other->SurvivesOtherStarts() && !Compatible(*starter, *other))
                other->Cancel();
        }
        if (starter->NeedsConfirmation())
            starter->MarkStartPending();
        else if (starter->GetState() == EGestureState::Waiting)
            starter->StartRecognition();
    }
}

void CGestureSequence::ConfirmSecondDrag(IWidgetsInputManager& manager)
{
    std::shared_ptr<IGestureRecognizer> secondDrag = m_secondDrag.lock();
    if (secondDrag && secondDrag->GetState() == EGestureState::Waiting && secondDrag->IsStartPending() &&
        manager.CanStartSecondDrag(m_sequenceId, secondDrag->GetReportPosition()))
        secondDrag->StartRecognition();
}

bool CGestureSequence::IsFinished() const
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_recognizers)
        if (!recognizer->IsFinished())
            return false;
    return true;
}
} // namespace ox
