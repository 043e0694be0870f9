#include "Threading/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace OX_KERNEL_NS
{
struct Event::Impl
{
    std::mutex mutex;
    std::condition_variable condition;
    bool signalled = false;
    bool manualReset = true;

    // Called with the mutex held once the event is signalled.
    void Consume()
    {
        if (!manualReset)
            signalled = false;
    }
};

Event::Event() = default;

Event::~Event()
{
    Close();
}

bool Event::Create(bool manualReset, bool initiallySignalled)
{
    auto impl = std::make_shared<Impl>();
    impl->manualReset = manualReset;
    impl->signalled = initiallySignalled;
    m_impl = std::move(impl);
    return true;
}

void Event::Set()
{
    std::shared_ptr<Impl> impl = m_impl;
    if (!impl)
        return;
    {
        std::lock_guard lock(impl->mutex);
        impl->signalled = true;
    }
    if (impl->manualReset)
        impl->condition.notify_all();
    else
        impl->condition.notify_one();
}

void Event::Reset()
{
    std::shared_ptr<Impl> impl = m_impl;
    if (!impl)
        return;
    std::lock_guard lock(impl->mutex);
    impl->signalled = false;
}

int Event::Wait()
{
    std::shared_ptr<Impl> impl = m_impl;
    if (!impl)
        return WAIT_OTHER;
    std::unique_lock lock(impl->mutex);
    impl->condition.wait(lock, [&] { return impl->signalled; });
    impl->Consume();
    return WAIT_SIGNALLED;
}

int Event::Wait(uint32_t milliseconds)
{
    std::shared_ptr<Impl> impl = m_impl;
    if (!impl)
        return WAIT_OTHER;
    std::unique_lock lock(impl->mutex);
    if (!impl->condition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return impl->signalled; }))
        return WAIT_OTHER;
    impl->Consume();
    return WAIT_SIGNALLED;
}

void Event::Close()
{
    m_impl.reset();
}

bool Event::IsCreated() const
{
    return m_impl != nullptr;
}
} // namespace OX_KERNEL_NS
