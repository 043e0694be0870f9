#pragma once

// The page over the window on a platform without an embedded browser: every
// load starts and fails with "Not implemented.", and no page is ever shown.

#include "Platform/WebHost.h"

#include <memory>

namespace ox
{
class StubWebHost final : public IWebHost, public std::enable_shared_from_this<StubWebHost>
{
public:
    void SetListener(const std::shared_ptr<IWebHostListener>& listener) override { m_Listener = listener; }
    std::shared_ptr<IWebHostListener> GetListener() override { return m_Listener; }
    void SetVisible(bool) override {}
    bool IsVisible() override { return false; }
    void Navigate(const std::string& uri) override;
    void LoadHtml(const std::string& html) override;
    bool HasNavigated() override { return m_Navigated; }
    void Resize(int width, int height);

private:
    // Posted to the dispatch queue: a start, then the failure.
    void PostFailedLoad();

    std::shared_ptr<IWebHostListener> m_Listener;
    bool m_Navigated = false;
    int m_Width = 0;
    int m_Height = 0;
};
} // namespace ox
