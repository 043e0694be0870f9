#include "Network/HttpRequest/HttpClient.h"

namespace OX_KERNEL_NS
{
class HttpClient::Impl
{
public:
    bool Initialize(const std::shared_ptr<HttpClient>& owner, const Uri& baseUri, const Settings& settings)
    {
        m_owner = owner;
        m_baseUri = baseUri;
        m_settings = settings;
        return true;
    }

private:
    std::weak_ptr<HttpClient> m_owner;
    Uri m_baseUri;
    Settings m_settings;
};

std::shared_ptr<HttpClient> HttpClient::Create(const Uri& baseUri)
{
    return Create(baseUri, Settings());
}

std::shared_ptr<HttpClient> HttpClient::Create(const Uri& baseUri, const Settings& settings)
{
    std::shared_ptr<HttpClient> client(new HttpClient());
    client->m_impl = std::make_shared<Impl>();
    if (!client->m_impl->Initialize(client, baseUri, settings))
        return nullptr;
    return client;
}
} // namespace OX_KERNEL_NS
