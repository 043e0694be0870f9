#include "ProjectObjects/ContentRequest.h"

#include "Threading/Mutex.h"

namespace ox
{
namespace
{
Mutex& FactoryLock()
{
    static Mutex lock;
    return lock;
}

ContentRequestFactory& Factory()
{
    static ContentRequestFactory factory;
    return factory;
}
} // namespace

void SetContentRequestFactory(ContentRequestFactory factory)
{
    ScopedLock lock(FactoryLock());
    Factory() = std::move(factory);
}

std::unique_ptr<IContentRequest> CreateContentRequest(const std::vector<std::string>& tags)
{
    ScopedLock lock(FactoryLock());
    return Factory() ? Factory()(tags) : nullptr;
}
} // namespace ox
