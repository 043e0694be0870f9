#include "Host/StubWebHost.h"

#include "Platform/DispatchQueue.h"

namespace ox
{
void StubWebHost::Navigate(const std::string&)
{
    m_Navigated = true;
    PostFailedLoad();
}

void StubWebHost::LoadHtml(const std::string&)
{
    PostFailedLoad();
}

void StubWebHost::Resize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void StubWebHost::PostFailedLoad()
{
    const std::weak_ptr<StubWebHost> weak = weak_from_this();
    DispatchQueue::Post(
        [weak]
        {
            const std::shared_ptr<StubWebHost> self = weak.lock();
            if (!self || !self->m_Listener)
                return;
            const std::shared_ptr<IWebHostListener> listener = self->m_Listener;
            listener->OnLoadStarted(*self);
            listener->OnLoadFailed(*self, "Not implemented.");
        },
        0);
}
} // namespace ox
