#include "Utilities/SharedLibrary.h"

#include <dlfcn.h>

namespace OX_KERNEL_NS::Util
{
void* OpenSharedLibrary(const char* name, std::string& error)
{
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* reason = dlerror();
        error = reason ? reason : std::string(name) + " not found";
    }
    return library;
}

void* FindSharedLibrarySymbol(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

void CloseSharedLibrary(void* library)
{
    if (library)
        dlclose(library);
}
} // namespace OX_KERNEL_NS::Util
