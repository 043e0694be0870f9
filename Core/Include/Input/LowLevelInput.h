#pragma once

// The engine's low-level listener: every platform call becomes one queued
// event. Touch emulation from the mouse and the merging of consecutive moves
// happen here, as an event is queued. The queue is written from any thread
// and drained once per frame by the input object.

#include "Input/ILowLevelInput.h"
#include "Input/LowInputEvent.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IInput;
class ILowLevelInputSource;

class CLowLevelInput final : public ILowLevelInput
{
public:
    // A network peer can outpace the frames: beyond this many queued events
    // new ones are dropped (game-pad connections always pass).
    static constexpr size_t kMaxQueuedEvents = 4096;

    CLowLevelInput() = default;

    // The input object that owns the queue (asked to refresh its devices).
    void SetOwner(const std::weak_ptr<IInput>& owner) { m_owner = owner; }
    // The owner's emulation mode and source, mirrored here because the queue
    // is written from other threads.
    void SetEmulationMode(uint32_t mode) { m_emulationMode.store(mode); }
    void SetSource(const std::weak_ptr<ILowLevelInputSource>& source);

    // Queues one event (the single queueing routine behind every "On" call).
    void Push(const SLowInputEvent& event);
    // Hands every queued event to the caller; the queue is empty afterwards.
    void TakeEvents(std::vector<SLowInputEvent>& events);
    // Start of a frame: a pending activation turns into acceptance.
    void ApplyPendingAcceptance();
    bool IsAccepting() const { return m_accepting.load(); }

    void OnDevicesChanged() override;
    void OnKeyDown(int32_t key, uint32_t modifiers) override;
    void OnKeyUp(int32_t key, uint32_t modifiers) override;
    void OnChar(uint32_t character) override;
    void OnMouseDown(const vec2& position, int32_t button, uint32_t modifiers) override;
    void OnMouseUp(const vec2& position, int32_t button, uint32_t modifiers) override;
    void OnMouseMove(const vec2& position, uint32_t modifiers) override;
    void OnMouseWheel(float delta, uint32_t modifiers) override;
    void OnCursorEnter() override;
    void OnCursorLeave() override;
    void OnTouchBegin(int32_t touchId, const vec2& position, bool primary, float pressure) override;
    void OnTouchEnd(int32_t touchId, const vec2& position, bool primary, float pressure) override;
    void OnTouchMove(int32_t touchId, const vec2& position, bool primary, float pressure) override;
    void OnTouchCancel(int32_t touchId, const vec2& position, bool primary, float pressure) override;
    void OnPlatformGesture(const SPlatformGestureInfo& gesture) override;
    void OnGamepadConnected(int32_t padId, const SGamepadConnectInfo& info) override;
    void OnGamepadDisconnected(int32_t padId) override;
    void OnGamepadButtonDown(int32_t padId, int32_t button) override;
    void OnGamepadButtonUp(int32_t padId, int32_t button) override;
    void OnGamepadTrigger(int32_t padId, int32_t trigger, float value) override;
    void OnGamepadStick(int32_t padId, int32_t stick, const vec2& position) override;
    void OnActivate() override;
    void OnDeactivate() override;
    bool AreCheatsEnabled() override;

private:
    void PushMouse(ELowInputEventType type, const vec2& position, int32_t button, uint32_t modifiers);
    void PushKey(ELowInputEventType type, int32_t key, uint32_t modifiers);
    void PushPad(ELowInputEventType type, int32_t padId, int32_t button, const vec2& value);
    void PushTouch(int32_t touchId, const vec2& position, ETouchPhase phase, float pressure);
    // Rewrites the event just appended; true when the emulation handled it.
    bool EmulateTouch(const SLowInputEvent& received);
    // Merges the later event into the earlier when both are moves of one pointer.
    static bool Merge(SLowInputEvent& earlier, const SLowInputEvent& later);
    bool MergeInto(const SLowInputEvent& event);
    void MergeLastTwo();

    std::vector<SLowInputEvent> m_queue;
    Mutex m_mutex;
    std::atomic<bool> m_accepting{true};
    std::atomic<bool> m_acceptPending{false};
    std::atomic<uint32_t> m_emulationMode{0};
    bool m_overflowLogged = false;
    std::weak_ptr<ILowLevelInputSource> m_source; // under m_mutex
    std::weak_ptr<IInput> m_owner;
};

// Forgets the process-wide touch-emulation state (finger down, mirror and
// offset modes); for tests.
void ResetTouchEmulationState();
} // namespace ox
