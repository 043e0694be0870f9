#pragma once

// Objects the Steam library calls back through. The library keeps a pointer to
// a registered object and calls its virtual functions, so the layout below
// (three virtual functions in this order, then a flags byte and the callback
// id) is a binary contract with the library and must not change: no virtual
// destructor, no other virtual function, no field before the two below.

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS::Internal
{
class SteamCallbackBase
{
public:
    // Set by the library while the object is registered.
    static constexpr uint8_t kFlagRegistered = 0x01;

    // A callback result arrived; param points at its payload.
    virtual void Run(void* param) = 0;
    // An asynchronous call's result arrived.
    virtual void Run(void* param, bool ioFailure, uint64_t apiCall) = 0;
    // The size of the payload this object expects.
    virtual int GetCallbackSizeBytes() = 0;

    bool IsRegistered() const { return (m_flags & kFlagRegistered) != 0; }
    int GetCallbackId() const { return m_callbackId; }

protected:
    SteamCallbackBase() = default;
    ~SteamCallbackBase() = default;
    SteamCallbackBase(const SteamCallbackBase&) = delete;
    SteamCallbackBase& operator=(const SteamCallbackBase&) = delete;

    uint8_t m_flags = 0;
    int m_callbackId = 0;
};

// A callback that is registered to keep the library's statistics and overlay
// notifications flowing; the engine needs nothing from their payloads.
class SteamIgnoredCallback final : public SteamCallbackBase
{
public:
    SteamIgnoredCallback(int callbackId, int payloadSize) : m_payloadSize(payloadSize)
    {
        m_callbackId = callbackId;
    }
    ~SteamIgnoredCallback() = default;

    void Run(void*) override {}
    void Run(void*, bool, uint64_t) override {}
    int GetCallbackSizeBytes() override { return m_payloadSize; }

private:
    int m_payloadSize;
};
} // namespace OX_KERNEL_NS::Internal
