#include "Host/Screenshot.h"

#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/RenderTarget.h"
#include "Utilities/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ImageLoaders/StbImageWriteImpl.h"

namespace ox
{
namespace
{
constexpr const char* kFunction = "Screenshot";
constexpr int kMaxScreenshots = 999;

void AppendBytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}
} // namespace

std::string WriteScreenshot(const std::string& folder, int width, int height,
                            const std::vector<uint32_t>& pixels)
{
    namespace fs = std::filesystem;
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    {
        OX_LOG_ERROR(kFunction, 0, "The frame to write has no pixels (%dx%d, %zu words)", width, height,
                     pixels.size());
        return {};
    }
    if (folder.empty())
    {
        OX_LOG_ERROR(kFunction, 0, "There is no user folder to write the screenshot into");
        return {};
    }
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        rgba[i * 4 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
        rgba[i * 4 + 3] = static_cast<uint8_t>(pixels[i] >> 24);
    }
    std::vector<uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4) == 0)
    {
        OX_LOG_ERROR(kFunction, 0, "The screenshot could not be encoded");
        return {};
    }
    std::error_code error;
    fs::create_directories(folder, error);
    for (int number = 1; number <= kMaxScreenshots; ++number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "screenshot_%03d.png", number);
        const fs::path target = fs::path(folder) / name;
        if (fs::exists(target, error))
            continue;
        const fs::path temporary = fs::path(folder) / (std::string(name) + ".tmp");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            out.close();
            if (!out)
            {
                fs::remove(temporary, error);
                OX_LOG_ERROR(kFunction, 0, "Cannot write the screenshot \"%s\"", target.string().c_str());
                return {};
            }
        }
        fs::rename(temporary, target, error);
        if (error)
        {
            fs::remove(temporary, error);
            OX_LOG_ERROR(kFunction, 0, "Cannot write the screenshot \"%s\"", target.string().c_str());
            return {};
        }
        OX_LOG_INFO(kFunction, 0, "Screenshot saved to \"%s\"", target.string().c_str());
        return target.string();
    }
    OX_LOG_ERROR(kFunction, 0, "The folder \"%s\" holds %d screenshots already", folder.c_str(),
                 kMaxScreenshots);
    return {};
}

std::string CaptureScreenshot(CGfxRenderer& renderer, const std::string& folder)
{
    const std::shared_ptr<IGfxRenderWindow> window = renderer.GetMainWindow();
    const CGfxRenderWindow* main = window ? window->AsRenderWindow() : nullptr;
    const std::shared_ptr<cRenderTarget> screen = main ? main->GetLowLevelTarget() : nullptr;
    const int width = screen ? static_cast<int>(screen->GetWidth()) : 0;
    const int height = screen ? static_cast<int>(screen->GetHeight()) : 0;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (pixels.empty() ||
        !screen->ReadPixels(pixels.data(), static_cast<uint32_t>(pixels.size() * sizeof(uint32_t))))
    {
        OX_LOG_ERROR(kFunction, 0, "The renderer has no frame to capture");
        return {};
    }
    return WriteScreenshot(folder, width, height, pixels);
}
} // namespace ox
