#pragma once

// Opens the files of the promotion package for the dashboard by path.

#include <memory>
#include <string>

namespace oxprv
{
class IStream;
}

namespace oxx
{
class GfxFileSource
{
public:
    virtual ~GfxFileSource() = default;
    // The file's stream, or empty when the package has no such file.
    virtual std::shared_ptr<oxprv::IStream> Open(const std::string& path) = 0;
};
} // namespace oxx
