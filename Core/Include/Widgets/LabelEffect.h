#pragma once

// An effect running on a label's text (the typing effect). Attaching it
// (CBaseLabel::SetEffect) calls Start; the label owns it from then on and deletes it when
// it has finished, when it is fast-forwarded and when it is de-initialised.

namespace ox
{
class CBaseLabel;

class CLabelEffect
{
public:
    virtual ~CLabelEffect() = default;
    // Completes the effect at once.
    virtual void Stop(CBaseLabel& label) = 0;
    virtual bool IsFinished(CBaseLabel& label) = 0;
    virtual void Update(CBaseLabel& label, float deltaTime) = 0;
    // Begins on the label's current lines.
    virtual void Start(CBaseLabel& label) = 0;
};
} // namespace ox
