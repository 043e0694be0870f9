#pragma once

// What the renderer asks of the engine core. The engine core (or a test)
// implements it from its file system; the renderer never includes the core.

#include "KernelNamespace.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
class IGfxStopMotionInfo;

class IGfxCore
{
public:
    virtual ~IGfxCore() = default;
    // A stream positioned at the start of the file, empty when it cannot be
    // opened.
    virtual std::shared_ptr<IStream> ReadStream(const std::string& path) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // A boolean of the engine's configuration; false (value untouched) when
    // the key is absent.
    virtual bool GetConfigBool(const std::string& key, bool& value)
    {
        (void)key, (void)value;
        return false;
    }

    // The texture atlases' wide textures: 0 for a name the atlases do not
    // hold, 1 for a texture of one part, 3 for one cut into left, right and
    // centre parts.
    virtual int GetWideTextureCount(const std::string& name)
    {
        (void)name;
        return 0;
    }
    // The part names and the parts' rectangles (left, top, right, bottom in
    // pixels of the whole picture), in the order left, right, centre, and the
    // whole picture's size; false when the atlases cannot describe it.
    virtual bool GetWideTextureInfo(const std::string& name, int count, std::string (&names)[3],
                                    float (&rects)[3][4], uint32_t& width, uint32_t& height)
    {
        (void)name, (void)count, (void)names, (void)rects, (void)width, (void)height;
        return false;
    }
    // A new, empty stop-motion description reader; none: stop-motion
    // sequences cannot be shown.
    virtual std::shared_ptr<IGfxStopMotionInfo> CreateStopMotionInfo() { return nullptr; }
};
} // namespace ox
