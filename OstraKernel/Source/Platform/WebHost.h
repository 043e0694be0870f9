#pragma once

// A web page shown over the game window, offered by the host (IHost::GetWebHost).
// While a page is visible the application does not render the game.

#include "KernelNamespace.h"

#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IWebHost;

class IWebHostListener
{
public:
    virtual ~IWebHostListener() = default;
    // False cancels the navigation.
    virtual bool OnBeforeNavigate(IWebHost& host, const std::string& uri) = 0;
    virtual void OnLoadStarted(IWebHost& host) = 0;
    virtual void OnLoadFinished(IWebHost& host) = 0;
    virtual void OnLoadFailed(IWebHost& host, const std::string& message) = 0;
};

class IWebHost
{
public:
    virtual ~IWebHost() = default;
    virtual void SetListener(const std::shared_ptr<IWebHostListener>& listener) = 0;
    virtual std::shared_ptr<IWebHostListener> GetListener() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    virtual void Navigate(const std::string& uri) = 0;
    virtual void LoadHtml(const std::string& html) = 0;
    virtual bool HasNavigated() = 0;
};
} // namespace OX_KERNEL_NS
