#pragma once

// The platform's request for the package of a downloadable game content: it
// downloads or mounts the package named by its tags. A platform without
// such a service makes none, and then no content can be acquired.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IContentRequest
{
public:
    virtual ~IContentRequest() = default;
    // Starts access; done receives 0 when the package is available, any other
    // status when it is not. done may run on any thread.
    virtual void BeginAccess(std::function<void(int status)> done) = 0;
    // Ends the access after use.
    virtual void EndAccess() = 0;
    // Abandons a request that did not complete.
    virtual void Cancel() = 0;
    // How far the request has come, 0 to 1.
    virtual float GetProgress() const { return 0.0f; }
};

using ContentRequestFactory =
    std::function<std::unique_ptr<IContentRequest>(const std::vector<std::string>& tags)>;

// The platform layer's factory; without one (the default) no request is made.
void SetContentRequestFactory(ContentRequestFactory factory);
std::unique_ptr<IContentRequest> CreateContentRequest(const std::vector<std::string>& tags);
} // namespace ox
