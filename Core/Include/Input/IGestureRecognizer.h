#pragma once

// The base of every gesture recognizer: it watches the touches of one gesture
// sequence and decides whether they form its kind of gesture. The sequence
// decides, by the kinds each recognizer waits for, blocks and tolerates, when
// a recognizer that has seen its gesture (Waiting) may start.

#include "Input/GestureTypes.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ox
{
class IHighInputEventsListener;
struct STouchEventInfo;

class IGestureRecognizer
{
public:
    using Factory = std::function<std::shared_ptr<IGestureRecognizer>()>;

    // The recognizer of a kind, bound to the sequence and the listener. Kinds
    // without a built-in recognizer are looked up among registered factories;
    // an unknown kind asserts and gives an empty pointer.
    static std::shared_ptr<IGestureRecognizer>
    Create(EGestureType type, int32_t sequenceId, const std::shared_ptr<IHighInputEventsListener>& listener);
    static void RegisterFactory(EGestureType type, Factory factory);

    virtual ~IGestureRecognizer() = default;

    // Recognized, Ended, Cancelled or Failed.
    virtual bool IsFinished() const;
    // Kinds that must have failed or been cancelled before this one may start.
    virtual CGestureTypeSet GetRequiredFailures() const { return {}; }
    // Kinds whose activity prevents this one.
    virtual CGestureTypeSet GetExclusions() const { return {}; }
    // Kinds that may not start while this one is active.
    virtual CGestureTypeSet GetBlockedTypes() const { return {}; }
    // Kinds that may run together with this one.
    virtual CGestureTypeSet GetSimultaneousTypes() const { return {}; }
    virtual void AddTouchEvent(const STouchEventInfo& touch) = 0;
    // Time passes without touch events.
    virtual void TimeTick(uint32_t now);
    virtual void Reset();
    // From Waiting: reports the gesture.
    virtual void StartRecognition();
    void MarkStartPending() { m_startPending = true; }
    // From Possible or Waiting.
    virtual void Fail();
    // From Began or Updated.
    virtual void Cancel();
    // Where a start that needs confirmation is asked about.
    virtual vec2 GetReportPosition() const { return {}; }

    EGestureType GetType() const { return m_type; }
    EGestureState GetState() const { return m_state; }
    bool SurvivesOtherStarts() const { return m_survivesOtherStarts; }
    bool NeedsConfirmation() const { return m_needsConfirmation; }
    bool IsStartPending() const { return m_startPending; }
    int32_t GetSequenceId() const { return m_sequenceId; }
    void Bind(int32_t sequenceId, const std::shared_ptr<IHighInputEventsListener>& listener);

protected:
    IGestureRecognizer(EGestureType type, bool survivesOtherStarts, bool needsConfirmation);

    // The record reported to the listener; its state follows the recognizer's.
    virtual SGestureEventInfo& Record() = 0;
    // Reports the start; the state is Waiting.
    virtual void OnStart() = 0;
    // Reports a failure (most recognizers fail silently).
    virtual void OnFailed() {}

    void SetState(EGestureState state);
    bool IsRunning() const { return m_state == EGestureState::Began || m_state == EGestureState::Updated; }
    bool IsPending() const { return m_state == EGestureState::Possible || m_state == EGestureState::Waiting; }
    bool IsFinal() const;
    // Fails a pending recognizer, cancels a running one.
    void FailOrCancel();
    // For recognizers that never run: asserts "false" and fails.
    void CancelOneShot();
    void Assert(const char* condition, const char* function) const;

    // Reports to the listener, when there is one (inner recognizers have none).
    void ReportBegan();
    void ReportUpdated();
    void ReportEnded();
    void ReportCancelled();
    void ReportRecognized();
    void ReportFailed();
    void ReportTap(const vec2& position);

private:
    EGestureType m_type;
    EGestureState m_state = EGestureState::Possible;
    bool m_survivesOtherStarts;
    bool m_needsConfirmation;
    bool m_startPending = false;
    int32_t m_sequenceId = 0;
    std::shared_ptr<IHighInputEventsListener> m_listener;
};

// Pixels per centimetre of the input source (its DPI / 2.54), computed once
// through the engine's input object; 96 / 2.54, not cached, while there is no
// source or its DPI is not positive.
float PixelsPerCentimetre();
// Forgets the cached value; for tests.
void ResetPixelsPerCentimetre();
} // namespace ox
