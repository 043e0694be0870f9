#pragma once

// Shared libraries that a module loads when it first needs them instead of
// linking them: a linked library (and everything it pulls in) is loaded by
// every program and test process at start, though most never use it.

#include "KernelNamespace.h"

#include <string>

namespace OX_KERNEL_NS::Util
{
// dlopen with RTLD_NOW | RTLD_LOCAL (a library the program already has is
// handed out again); null with the loader's reason in error.
void* OpenSharedLibrary(const char* name, std::string& error);
void* FindSharedLibrarySymbol(void* library, const char* name);
void CloseSharedLibrary(void* library);

// Points slot at the library's function of that name; false (slot null) when
// it has none.
template <typename Function> bool ResolveLibraryFunction(void* library, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(FindSharedLibrarySymbol(library, name));
    return slot != nullptr;
}
} // namespace OX_KERNEL_NS::Util
