#pragma once

// A small client handle for one server: it keeps the server's base address and
// its settings. The HTTP storage makes one per connection; nothing reads the
// address or the settings back yet.

#include "Network/Uri.h"

#include <cstdint>
#include <memory>

namespace OX_KERNEL_NS
{
class HttpClient
{
public:
    struct Settings
    {
        uint32_t timeoutMilliseconds = 30000;
        uint32_t bufferSize = 65536;
    };

    // Callers treat an empty result as failure.
    static std::shared_ptr<HttpClient> Create(const Uri& baseUri);
    static std::shared_ptr<HttpClient> Create(const Uri& baseUri, const Settings& settings);

    class Impl;

private:
    HttpClient() = default;

    std::shared_ptr<Impl> m_impl;
};
} // namespace OX_KERNEL_NS
