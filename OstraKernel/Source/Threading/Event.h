#pragma once

// A manual- or auto-reset event. It is created explicitly after construction,
// so an object can exist without its handle.

#include "KernelNamespace.h"

#include <cstdint>
#include <memory>

namespace OX_KERNEL_NS
{
class Event
{
public:
    // Results of Wait.
    enum EWaitResult : int
    {
        WAIT_SIGNALLED = 0,
        WAIT_ABANDONED = 1,
        WAIT_OTHER = 2, // time-out, or no handle
    };

    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Create(bool manualReset, bool initiallySignalled);
    void Set();
    void Reset();
    int Wait();
    int Wait(uint32_t milliseconds);
    void Close();
    bool IsCreated() const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl; // shared with waiters, so Close never frees under them
};
} // namespace OX_KERNEL_NS
