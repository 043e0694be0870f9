#pragma once

// What the renderer asks of the engine core. The engine core (or a test)
// implements it from its file system; the renderer never includes the core.

#include "KernelNamespace.h"

#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
class IGfxCore
{
public:
    virtual ~IGfxCore() = default;
    // A stream positioned at the start of the file, empty when it cannot be
    // opened.
    virtual std::shared_ptr<IStream> ReadStream(const std::string& path) = 0;
    virtual bool FileExists(const std::string& path) = 0;
};
} // namespace ox
