// Reads arbitrary bytes as a one-bit BMP hit-map file. A map that loads must
// hold exactly width x height pixels, and reading past the data is an error.

#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Objects/HitmapImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, nullptr);
    auto reader = ox::Util::CreateStreamReader(stream, false);
    if (!reader)
        return 0;
    ox::CHitmapImage map;
    std::string error;
    const bool loaded = map.LoadHitmap(*reader, &error);
    if (loaded != map.HasData() || loaded == !error.empty())
        std::abort();
    if (loaded)
    {
        if (map.GetWidth() < 1 || map.GetHeight() < 1)
            std::abort();
        // Every pixel answers; outside answers false.
        map.IsSet(map.GetWidth() - 1, map.GetHeight() - 1);
        if (map.IsSet(map.GetWidth(), 0) || map.IsSet(0, map.GetHeight()))
            std::abort();
        // Written out and read back, it is the same map.
        const std::vector<uint8_t> bytes = map.ToBmp();
        ox::CHitmapImage again;
        if (!again.LoadHitmap(bytes.data(), bytes.size()) || again.GetWidth() != map.GetWidth() ||
            again.GetHeight() != map.GetHeight())
            std::abort();
        for (int32_t y = 0; y < map.GetHeight(); ++y)
            for (int32_t x = 0; x < map.GetWidth(); ++x)
                if (again.IsSet(x, y) != map.IsSet(x, y))
                    std::abort();
    }
    return 0;
}
