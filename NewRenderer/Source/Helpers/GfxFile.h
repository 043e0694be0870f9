#pragma once

// How the renderer opens texture files. The front end's renderer file system
// will answer these calls; until it does, whoever owns the renderer (tests,
// tools) sets an opener.

#include "KernelNamespace.h"

#include <functional>
#include <memory>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
using GfxFileOpener = std::function<std::shared_ptr<IStream>(const char* name, bool flag)>;

// Replaces the opener; an empty one makes every open fail.
void SetGfxFileOpener(GfxFileOpener opener);
// The opened stream, empty when there is no opener or no such file.
std::shared_ptr<IStream> GfxOpenFile(const char* name, bool flag);
} // namespace ox
