// Runs every pixel conversion with fuzzed sizes over fuzzed source and
// destination ranges. A conversion reads and writes only inside its ranges.

#include "LowLevel/PixelConversions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    static const ox::PixelConversion kConversions[] = {
        &ox::ConvertByteToAlpha,      &ox::ConvertRGBA4444ToARGB8888, &ox::ConvertRGBA4444ToRGBA8888,
        &ox::SwapRedBlue8888,         &ox::ConvertDXT1ToARGB8888,     &ox::ConvertDXT1ToRGBA8888,
        &ox::ConvertDXT3ToARGB8888,   &ox::ConvertDXT3ToRGBA8888,     &ox::ConvertDXT5ToARGB8888,
        &ox::ConvertDXT5ToRGBA8888,   &ox::ConvertPVRTC2ToRGBA8888,   &ox::ConvertPVRTC2ToARGB8888,
        &ox::ConvertPVRTC4ToRGBA8888, &ox::ConvertPVRTC4ToARGB8888,   &ox::ConvertETC1ToRGBA8888,
        &ox::ConvertETC1ToARGB8888,
    };
    const ox::PixelConversion convert = kConversions[data[0] % std::size(kConversions)];
    const uint32_t width = data[1] % 130;
    const uint32_t height = data[2] % 130;
    // How much shorter than a full image the destination is (0 most often).
    const uint32_t destinationShortfall = data[3] < 200 ? 0 : data[3] - 200;
    const uint32_t sourceSkip = data[4] % 8;
    const uint8_t* source = data + 5;
    size_t sourceSize = size - 5;
    if (sourceSkip < sourceSize)
    {
        source += sourceSkip;
        sourceSize -= sourceSkip;
    }
    // Exact-size copies, so that any read or write past them is caught.
    std::vector<uint8_t> sourceCopy(source, source + sourceSize);
    const size_t full = size_t(width) * height * 4;
    const size_t destinationSize = full > destinationShortfall ? full - destinationShortfall : 0;
    std::vector<uint8_t> destination(destinationSize);
    convert(width, height, sourceCopy.data(), sourceCopy.data() + sourceCopy.size(), destination.data(),
            destination.data() + destination.size());
    // In place, as the loader swaps decoded texels.
    if (destinationSize == full && full > 0)
        convert(width, height, destination.data(), destination.data() + destination.size(),
                destination.data(), destination.data() + destination.size());
    return 0;
}
