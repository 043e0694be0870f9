#pragma once
// The steps a playing container goes through (wait, play the children and wait
// for them, wait again) and the moves of its volume or pan over time. Each
// points back to its container without owning it.
#include <memory>

namespace ox
{
class CSoundContainer;
class CSoundActionPlay;

class CSoundAction
{
public:
    virtual ~CSoundAction() = default;
    // True while the action goes on.
    virtual bool Execute(float dt) = 0;
    virtual bool IsActive() const = 0;
    virtual CSoundActionPlay* AsPlayAction() { return nullptr; }
};

class CSoundActionPlay final : public CSoundAction
{
public:
    explicit CSoundActionPlay(CSoundContainer& container) : m_Container(container) {}
    bool Execute(float dt) override;
    bool IsActive() const override { return m_ChildrenPlaying; }
    CSoundActionPlay* AsPlayAction() override { return this; }

private:
    CSoundContainer& m_Container;
    bool m_Started = false;
    bool m_ChildrenPlaying = false;
};

class CSoundActionWait final : public CSoundAction
{
public:
    explicit CSoundActionWait(float seconds) : m_Remaining(seconds) {}
    bool Execute(float dt) override;
    bool IsActive() const override { return m_Remaining > 0.0f; }
    float GetRemaining() const { return m_Remaining; }

private:
    float m_Remaining;
};

class CSoundModifier
{
public:
    CSoundModifier(CSoundContainer& container, float start, float target, float seconds)
        : m_Container(container), m_Remaining(seconds), m_Total(seconds), m_Target(target), m_Start(start)
    {
    }
    virtual ~CSoundModifier() = default;
    // Moves the value one step; true while the move goes on. The move ends on
    // its target: the fraction stops at 1, and a move of no length takes its
    // target at the first step.
    virtual bool Apply(float dt);
    virtual bool IsPanModifier() const = 0;

protected:
    virtual void Set(float value) = 0;
    CSoundContainer& m_Container;

private:
    float m_Remaining;
    float m_Total;
    float m_Target;
    float m_Start;
};

class CSoundModifierFade final : public CSoundModifier
{
public:
    using CSoundModifier::CSoundModifier;
    bool IsPanModifier() const override { return false; }

protected:
    void Set(float value) override;
};

class CSoundModifierMovePan final : public CSoundModifier
{
public:
    using CSoundModifier::CSoundModifier;
    bool IsPanModifier() const override { return true; }

protected:
    void Set(float value) override;
};
} // namespace ox
