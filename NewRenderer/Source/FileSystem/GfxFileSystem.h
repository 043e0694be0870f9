#pragma once

// How the renderer opens files: through the engine core's file system,
// optionally reading the whole file into memory first so that decoders can
// seek and read without going back to it.

#include "KernelNamespace.h"

#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
class CGfxStream
{
public:
    CGfxStream(const std::string& path, bool inMemory);
    virtual ~CGfxStream() = default;

    bool Seek(int32_t offset);

    // Empty when the file could not be opened.
    std::shared_ptr<IStream> m_Stream;
    std::shared_ptr<IStream> m_MemoryStream;
};

class CGfxFileSystem
{
public:
    CGfxFileSystem();
    virtual ~CGfxFileSystem();

    // Empty for an empty path and (with an error line) for a file that
    // cannot be opened.
    std::shared_ptr<CGfxStream> Open(const std::string& path, bool inMemory);
    // True while no engine core can be asked.
    bool FileExists(const std::string& path);

    static void SetInstance(const std::shared_ptr<CGfxFileSystem>& instance) { s_Instance = instance; }
    static std::shared_ptr<CGfxFileSystem> GetInstance() { return s_Instance.lock(); }

private:
    static std::weak_ptr<CGfxFileSystem> s_Instance;
};
} // namespace ox
