#pragma once

// The recognizers that watch one stream of touches (the mouse, all fingers
// together, or a widget's synthetic touches), and the rules by which they
// wait for, block and cancel each other.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IGestureRecognizer;
class IWidgetsInputManager;
struct STouchEventInfo;

class CGestureSequence
{
public:
    // The recognizers of the kinds the widgets side wants for this id, in
    // ascending kind order (a Grab brings a SecondDrag right after it).
    static std::shared_ptr<CGestureSequence> Create(int32_t sequenceId,
                                                    const std::shared_ptr<IWidgetsInputManager>& manager);
    // Tells the widgets side that the sequence is gone.
    ~CGestureSequence();
    CGestureSequence(const CGestureSequence&) = delete;
    CGestureSequence& operator=(const CGestureSequence&) = delete;

    // Every recognizer gets the touch, then the sequence resolves.
    void AddTouchEvent(const STouchEventInfo& touch);
    // Every recognizer gets the time, then the sequence resolves.
    void TimeTick(uint32_t now);
    // Starts the Waiting recognizers that may start and fails those that lost.
    void Resolve();
    // A second drag waiting for confirmation starts when the widgets side allows it.
    void ConfirmSecondDrag(IWidgetsInputManager& manager);
    // No recognizer is still at work.
    bool IsFinished() const;

    int32_t GetSequenceId() const { return m_sequenceId; }
    const std::vector<std::shared_ptr<IGestureRecognizer>>& GetRecognizers() const { return m_recognizers; }

private:
    CGestureSequence(int32_t sequenceId, const std::shared_ptr<IWidgetsInputManager>& manager);

    enum class EVerdict
    {
        Start,
        Wait,
        Fail,
    };
    EVerdict MayStart(const IGestureRecognizer& recognizer) const;
    IGestureRecognizer* Find(int32_t type) const;

    std::vector<std::shared_ptr<IGestureRecognizer>> m_recognizers;
    std::weak_ptr<IGestureRecognizer> m_secondDrag;
    int32_t m_sequenceId;
    std::weak_ptr<IWidgetsInputManager> m_manager;
};
} // namespace ox
