#pragma once

// What the dashboard's graphics context asks an image or a font to be made
// from. Copies share the file source.

#include <memory>
#include <string>

namespace oxx
{
class FileResource;
class GfxFileSource;

struct GfxResourceRequest
{
    std::string name;                       // how the context knows the object
    const FileResource* resource = nullptr; // names the file to load; not owned
    std::shared_ptr<GfxFileSource> fileSource;
};
} // namespace oxx
