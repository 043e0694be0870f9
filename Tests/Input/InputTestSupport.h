#pragma once

// Test doubles of the input pipeline: a scripted platform source, a widgets
// input manager that records what it is told, and a manual kernel clock.

#include "Input/GestureTypes.h"
#include "Input/ILowLevelInput.h"
#include "Input/ILowLevelInputSource.h"
#include "Input/IWidgetsInputManager.h"
#include "Input/InputServices.h"
#include "Input/LowInputEvent.h"
#include "Platform/Clock.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ox::test
{
inline std::atomic<uint32_t> g_inputClock{1000};

inline uint32_t InputClock()
{
    return g_inputClock.load();
}

// Drives the kernel clock by hand while in scope.
class ManualInputClock
{
public:
    explicit ManualInputClock(uint32_t start = 1000)
    {
        g_inputClock = start;
        Util::SetTimeSource(&InputClock);
    }
    ~ManualInputClock() { Util::SetTimeSource(nullptr); }
    void Set(uint32_t now) { g_inputClock = now; }
    void Advance(uint32_t milliseconds) { g_inputClock += milliseconds; }
    uint32_t Now() const { return g_inputClock.load(); }
};

// A platform source whose answers a test sets; it keeps the listener it is given.
class CScriptedSource final : public ILowLevelInputSource
{
public:
    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) override { m_listener = listener; }
    uint32_t GetCapabilities() override { return m_capabilities; }
    void Poll() override { ++m_polls; }
    void SetCursorPosition(const vec2& position) override { m_cursor = position; }
    vec2 GetCursorPosition() override { return m_cursor; }
    bool ShowOnScreenKeyboard(const SOnScreenKeyboardRequest*) override { return false; }
    void HideOnScreenKeyboard() override {}
    bool IsPointInside(const vec2&) override { return true; }
    bool IsCursorInside() override { return m_cursorInside; }
    vec2 GetInputAreaSize() override { return m_area; }
    float GetDpi() override { return m_dpi; }
    void ApplyVibration(const SGamepadVibration& vibration) override { m_vibrations.push_back(vibration); }
    bool SetLightbarColor(const uint32_t*, bool) override { return false; }

    ILowLevelInput& Listener() { return *m_listener; }

    std::shared_ptr<ILowLevelInput> m_listener;
    uint32_t m_capabilities = kInputCapabilityMouse | kInputCapabilityKeyboard;
    vec2 m_cursor;
    bool m_cursorInside = true;
    vec2 m_area{800.0f, 600.0f};
    float m_dpi = 96.0f;
    int m_polls = 0;
    std::vector<SGamepadVibration> m_vibrations;
};

// Records every notification as one line of text. It keeps the open
// sequence ids and hands every sequence the gesture kinds it was given.
class CRecordingManager final : public IWidgetsInputManager
{
public:
    // The gesture kinds every new sequence gets.
    void SetGestureTypes(const CGestureTypeSet& types) { m_gestureTypes = types; }
    // The answer to a second drag's request to start.
    void SetSecondDragAllowed(bool allowed) { m_secondDragAllowed = allowed; }

    void OnMouseWheel(const vec2&, float, uint32_t) override {}
    void OnIdleTick(uint32_t) override {}
    void OnGamepadDisconnected(int32_t) override {}
    void OnGamepadTrigger(int32_t, int32_t, float) override {}
    void OnGamepadStick(int32_t, int32_t, const vec2&) override {}

    IActiveWidgetsFilter* GetActiveWidgetsFilter() override { return nullptr; }
    void SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) override { m_hierarchy = hierarchy; }
    std::shared_ptr<IHierarchy> GetHierarchy() override { return m_hierarchy.lock(); }
    void AddInputListener(const std::shared_ptr<CHierarchyObject>&, const CGestureTypeSet&) override {}
    void RemoveInputListener(const std::shared_ptr<CHierarchyObject>&) override {}
    void AddGamepadListener(const std::shared_ptr<CHierarchyObject>&) override {}
    void RemoveGamepadListener(const std::shared_ptr<CHierarchyObject>&) override {}
    bool GrabWidget(const std::shared_ptr<CWidget>&, bool) override { return false; }
    void RequestReset() override {}
    void DropHeldObjects() override {}
    void ReleaseWidget(const std::shared_ptr<CWidget>&) override {}
    void BeginFrame() override {}
    void EndFrame() override {}
    void Reset() override {}
    int32_t CreateSequence(const vec2&, bool mouse, bool platformGesture) override
    {
        const int32_t id = mouse             ? MOUSE_SEQUENCE_ID
                           : platformGesture ? PLATFORM_SEQUENCE_ID
                                             : TOUCH_SEQUENCE_ID;
        m_sequences.insert(id);
        return id;
    }
    int32_t CreateSequenceForWidget(const std::shared_ptr<CWidget>&, bool) override
    {
        m_sequences.insert(MOUSE_SEQUENCE_ID);
        return MOUSE_SEQUENCE_ID;
    }
    bool CanStartSecondDrag(int32_t, const vec2&) override { return m_secondDragAllowed; }
    void GetGestureTypesForSequenceId(int32_t, CGestureTypeSet& types) override { types = m_gestureTypes; }
    bool HasSequence(int32_t sequenceId) override { return m_sequences.count(sequenceId) != 0; }
    void RemoveSequence(int32_t sequenceId) override { m_sequences.erase(sequenceId); }
    bool DrawDebugInfo() override { return false; }
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>&) override {}
    void SetTouchDragTarget(const std::shared_ptr<CWidget>&) override {}

    std::vector<std::string> m_calls;
    std::vector<SGestureEventInfo> m_gestures;
    std::vector<vec2> m_velocities;
    std::vector<float> m_scales;
    std::vector<float> m_rotations;
    // Set on the grab record while its drop is reported.
    bool m_refuseDrop = false;

    void OnInputDeviceChanged(int32_t from, int32_t to) override { Add("Device %d>%d", from, to); }
    void OnKeyDown(int32_t key, uint32_t modifiers) override { Add("KeyDown %d %u", key, modifiers); }
    void OnKeyUp(int32_t key, uint32_t modifiers) override { Add("KeyUp %d %u", key, modifiers); }
    void OnChar(uint32_t character) override { Add("Char %u", character); }
    void OnMouseButtonDown(const vec2& p, int32_t button, uint32_t) override
    {
        Add("MouseDown %d %g,%g", button, p.x, p.y);
    }
    void OnMouseButtonUp(const vec2& p, int32_t button, uint32_t) override
    {
        Add("MouseUp %d %g,%g", button, p.x, p.y);
    }
    void OnMouseMove(const vec2& p, uint32_t) override { Add("MouseMove %g,%g", p.x, p.y); }
    void OnTap(int32_t sequence, const vec2& p) override { Add("Tap %d %g,%g", sequence, p.x, p.y); }
    void OnGestureBegan(int32_t, SGestureEventInfo* g) override { Gesture("Began", g); }
    void OnGestureUpdated(int32_t, SGestureEventInfo* g) override
    {
        Gesture("Updated", g);
        if (g->type == EGestureType::Slide)
            m_velocities.push_back(static_cast<SVelocityGestureEventInfo*>(g)->velocity);
        if (g->type == EGestureType::Pinch)
            m_scales.push_back(static_cast<SPinchGestureEventInfo*>(g)->scale);
        if (g->type == EGestureType::Rotation)
            m_rotations.push_back(static_cast<SRotationGestureEventInfo*>(g)->rotation);
    }
    void OnGestureEnded(int32_t, SGestureEventInfo* g) override
    {
        Gesture("Ended", g);
        if (m_refuseDrop && g->type == EGestureType::Grab)
            static_cast<SGrabGestureEventInfo*>(g)->doNotDrop = true;
    }
    void OnGestureCancelled(int32_t, SGestureEventInfo* g) override { Gesture("Cancelled", g); }
    void OnGestureRecognized(int32_t, SGestureEventInfo* g) override
    {
        Gesture("Recognized", g);
        if (g->type == EGestureType::Flick)
            m_velocities.push_back(static_cast<SVelocityGestureEventInfo*>(g)->velocity);
    }
    void OnGestureFailed(int32_t, SGestureEventInfo* g) override { Gesture("Failed", g); }
    void OnGamepadConnected(int32_t pad) override { Add("PadConnected %d", pad); }
    void OnGamepadButtonDown(int32_t pad, int32_t button) override { Add("PadDown %d %d", pad, button); }
    void OnGamepadButtonUp(int32_t pad, int32_t button) override { Add("PadUp %d %d", pad, button); }

    bool Has(const std::string& call) const
    {
        for (const std::string& c : m_calls)
            if (c == call)
                return true;
        return false;
    }
    size_t Count(const std::string& call) const
    {
        size_t count = 0;
        for (const std::string& c : m_calls)
            count += c == call;
        return count;
    }

private:
    std::weak_ptr<IHierarchy> m_hierarchy;
    std::set<int32_t> m_sequences;
    CGestureTypeSet m_gestureTypes;
    bool m_secondDragAllowed = false;

    template <class... A> void Add(const char* format, A... args)
    {
        char line[128];
        std::snprintf(line, sizeof line, format, args...);
        m_calls.emplace_back(line);
    }
    void Gesture(const char* what, SGestureEventInfo* g)
    {
        Add("%s %s", what, GestureTypeName(g->type));
        m_gestures.push_back(*g);
    }
};

// Clears the process-wide input services when it goes.
struct ScopedInputServices
{
    ~ScopedInputServices() { InputServices() = {}; }
};
} // namespace ox::test
