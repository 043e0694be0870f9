#pragma once

// A composite image: an RGBA image whose red, green, blue and (optionally)
// alpha channels come from separate image files named in a small JSON text:
//
//   {"width": 64, "height": 32,
//    "channels": {"r": {"source": "red.png"}, "g": {"source": "rgb.png"},
//                 "b": {"source": "rgb.png"}, "a": {"source": "mask.png"}}}
//
// The promotion library's dashboard reads its pictures this way. Failures are
// reported in the result's message, which always starts with "CompositeImage: ".

#include "KernelNamespace.h"
#include "Utilities/ImageDecoder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace OX_KERNEL_NS::Util
{
class CompositeImage
{
public:
    struct Result
    {
        bool success = false;
        std::string message; // empty on success
    };

    // Opens a file of the image's package by name; an empty pointer when there
    // is no such file.
    using FileOpener = std::function<std::shared_ptr<IStream>(const std::string& name)>;

    // Sides beyond kMaxImageDimension or a size of more pixels than this are
    // refused before anything is opened or allocated.
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;

    // Parse, then ReadContent.
    Result Read(const std::shared_ptr<IStream>& description, const FileOpener& opener,
                std::vector<uint8_t>& pixels);
    // Reads the description to its end, closes the stream and takes the size
    // and the channel sources from it.
    Result Parse(const std::shared_ptr<IStream>& description);
    // Opens and decodes each distinct source once and assembles the pixels,
    // four bytes per pixel; a composite without alpha source is opaque. The
    // pixels are written only on success.
    Result ReadContent(const FileOpener& opener, std::vector<uint8_t>& pixels);

    // After a successful Parse: format none, the size, 4 channels.
    const ImageInfo& GetInfo() const { return m_info; }

private:
    ImageInfo m_info;
    // The source of each channel in the order r, g, b and, when given, a.
    std::vector<std::string> m_channelSources;
    // The distinct source names, sorted.
    std::vector<std::string> m_distinctSources;
};
} // namespace OX_KERNEL_NS::Util
