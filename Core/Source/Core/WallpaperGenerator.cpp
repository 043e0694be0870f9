#include "Core/WallpaperGenerator.h"

#include "FileSystem/IFileSystem.h"
#include "IO/FileStream.h"
#include "IO/IStream.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageLoaders.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include "Core/StringUtils.h"

#include <algorithm>

#include "ImageLoaders/StbImageWriteImpl.h"

namespace ox
{
namespace
{
constexpr int kJpegQuality = 85;

std::shared_ptr<SImageData> NewImage(const SImageData& like, int channels, const char* format, int width,
                                     int height)
{
    auto image = std::make_shared<SImageData>();
    image->m_Width = width;
    image->m_Height = height;
    image->m_PixelSize = channels;
    image->m_Format = format;
    image->m_LevelCount = like.m_LevelCount;
    image->m_Resolution = like.m_Resolution;
    image->m_Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) *
                           static_cast<size_t>(channels));
    image->m_DataSize = static_cast<uint32_t>(image->m_Pixels.size());
    return image;
}

bool HasPixels(const SImageData& image, int channels)
{
    return image.m_PixelSize == channels && image.m_Width > 0 && image.m_Height > 0 &&
           image.m_Pixels.size() == static_cast<size_t>(image.m_Width) * static_cast<size_t>(image.m_Height) *
                                        static_cast<size_t>(channels);
}

// Copies every pixel's channels [from, from + 3) and, for ARGB output, puts an
// opaque alpha byte first.
std::shared_ptr<SImageData> Convert(const std::shared_ptr<SImageData>& image, int channels,
                                    const char* format)
{
    if (!image)
        return nullptr;
    const int source = image->m_PixelSize;
    if (source != 3 && source != 4)
        return NewImage(*image, channels, format, 0, 0);
    auto out = NewImage(*image, channels, format, image->m_Width, image->m_Height);
    const size_t pixels = static_cast<size_t>(image->m_Width) * static_cast<size_t>(image->m_Height);
    if (image->m_Pixels.size() < pixels * static_cast<size_t>(source))
        return NewImage(*image, channels, format, 0, 0);
    for (size_t i = 0; i < pixels; ++i)
    {
        const uint8_t* in = &image->m_Pixels[i * static_cast<size_t>(source)];
        uint8_t* to = &out->m_Pixels[i * static_cast<size_t>(channels)];
        const uint8_t* rgb = source == 4 ? in + 1 : in;
        if (channels == 4)
            *to++ = source == 4 ? in[0] : 255;
        to[0] = rgb[0];
        to[1] = rgb[1];
        to[2] = rgb[2];
    }
    return out;
}

std::string BaseName(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}
} // namespace

std::shared_ptr<SImageData> WallpaperGenerator::ConvertToRGB(const std::shared_ptr<SImageData>& image)
{
    return Convert(image, 3, "RGB");
}

std::shared_ptr<SImageData> WallpaperGenerator::ConvertToARGB(const std::shared_ptr<SImageData>& image)
{
    return Convert(image, 4, "ARGB");
}

std::shared_ptr<SImageData> WallpaperGenerator::ResizeRGB(const std::shared_ptr<SImageData>& image, int width,
                                                          int height)
{
    if (!image || !HasPixels(*image, 3) || image->m_Width < 2 || image->m_Height < 2 || width <= 0 ||
        height <= 0)
    {
        OX_LOG_ERROR("ox::WallpaperGenerator::ResizeRGB", 0, "Could not resize the image");
        return image;
    }
    if (width == image->m_Width && height == image->m_Height)
        return image;
    auto out = NewImage(*image, 3, "RGB", width, height);
    const float sx = static_cast<float>(image->m_Width - 1) / static_cast<float>(width);
    const float sy = static_cast<float>(image->m_Height - 1) / static_cast<float>(height);
    const size_t stride = static_cast<size_t>(image->m_Width) * 3;
    for (int j = 0; j < height; ++j)
    {
        const float fy = static_cast<float>(j) * sy;
        const int y0 = static_cast<int>(fy);
        const float dy = fy - static_cast<float>(y0);
        for (int i = 0; i < width; ++i)
        {
            const float fx = static_cast<float>(i) * sx;
            const int x0 = static_cast<int>(fx);
            const float dx = fx - static_cast<float>(x0);
            const uint8_t* lt =
                &image->m_Pixels[static_cast<size_t>(y0) * stride + static_cast<size_t>(x0) * 3];
            const uint8_t* rt = lt + 3;
            const uint8_t* lb = lt + stride;
            const uint8_t* rb = lb + 3;
            uint8_t* to = &out->m_Pixels[(static_cast<size_t>(j) * static_cast<size_t>(width) +
                                          static_cast<size_t>(i)) *
                                         3];
            for (int c = 0; c < 3; ++c)
            {
                const float value = static_cast<float>(rt[c]) * dx * (1.0f - dy) +
                                    static_cast<float>(lt[c]) * (1.0f - dx) * (1.0f - dy) +
                                    static_cast<float>(lb[c]) * (1.0f - dx) * dy +
                                    static_cast<float>(rb[c]) * dx * dy;
                to[c] = static_cast<uint8_t>(value);
            }
        }
    }
    return out;
}

std::shared_ptr<SImageData> WallpaperGenerator::CropRGB(const std::shared_ptr<SImageData>& image, int x,
                                                        int y, int width, int height)
{
    if (!image || !HasPixels(*image, 3) || x < 0 || y < 0 || x >= image->m_Width || y >= image->m_Height ||
        width <= 0 || height <= 0 || width > image->m_Width - x || height > image->m_Height - y)
    {
        OX_LOG_ERROR("ox::WallpaperGenerator::CropRGB", 0, "Could not crop the image");
        return image;
    }
    if (width == image->m_Width && height == image->m_Height)
        return image;
    auto out = NewImage(*image, 3, "RGB", width, height);
    const size_t row = static_cast<size_t>(width) * 3;
    for (int j = 0; j < height; ++j)
    {
        const uint8_t* from =
            &image->m_Pixels[(static_cast<size_t>(y + j) * static_cast<size_t>(image->m_Width) +
                              static_cast<size_t>(x)) *
                             3];
        std::copy(from, from + row, &out->m_Pixels[static_cast<size_t>(j) * row]);
    }
    return out;
}

void WallpaperGenerator::PutLogoOnBackground(SImageData& background, const SImageData& logo, int x, int y)
{
    if (!HasPixels(background, 3) || !HasPixels(logo, 4))
        return;
    if (x < 0 || y < 0 || x >= background.m_Width || y >= background.m_Height ||
        logo.m_Width > background.m_Width - x || logo.m_Height > background.m_Height - y)
    {
        OX_LOG_ERROR("ox::WallpaperGenerator::PutLogoOnBackground", 0,
                     "Could not place the logo on given position");
        return;
    }
    for (int j = 0; j < logo.m_Height; ++j)
    {
        for (int i = 0; i < logo.m_Width; ++i)
        {
            const uint8_t* from = &logo.m_Pixels[(static_cast<size_t>(j) * static_cast<size_t>(logo.m_Width) +
                                                  static_cast<size_t>(i)) *
                                                 4];
            uint8_t* to =
                &background.m_Pixels[(static_cast<size_t>(y + j) * static_cast<size_t>(background.m_Width) +
                                      static_cast<size_t>(x + i)) *
                                     3];
            const uint8_t alpha = from[0];
            if (alpha == 255)
            {
                std::copy(from + 1, from + 4, to);
            }
            else if (alpha != 0)
            {
                const float a = static_cast<float>(alpha) / 255.0f;
                for (int c = 0; c < 3; ++c)
                    to[c] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(to[c]) * (1.0f - a) +
                                                                  static_cast<float>(from[1 + c]) * a));
            }
        }
    }
}

std::shared_ptr<SImageData> WallpaperGenerator::LoadImage(const std::string& path)
{
    constexpr const char* kName = "ox::WallpaperGenerator::LoadImage";
    if (path.empty())
        return nullptr;
    if (!m_FileSystem.FileExists(path))
    {
        OX_LOG_ERROR(kName, 0, "File does not exist: %s", path.c_str());
        return nullptr;
    }
    std::shared_ptr<IStreamReader> reader = m_FileSystem.ReadStream(path);
    if (!reader)
    {
        OX_LOG_ERROR(kName, 0, "Could not read the file: %s", path.c_str());
        return nullptr;
    }
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    Util::ToLowerAscii(extension);
    if (extension == "jpg")
        return JPG::Load(reader);
    if (extension == "png")
        return PNG::Load(reader);
    OX_LOG_ERROR(kName, 0, "Only png and jpg files are supported");
    return nullptr;
}

std::shared_ptr<SImageData>
WallpaperGenerator::Generate(const std::string& background, const std::string& topLeft,
                             const std::string& topRight, const std::string& bottomLeft,
                             const std::string& bottomRight, int width, int height, bool logosRequired)
{
    if (width <= 0 || height <= 0)
    {
        OX_LOG_ERROR("ox::WallpaperGenerator::Generate", 0, "Wallpaper size %dx%d is not positive.", width,
                     height);
        return nullptr;
    }
    std::shared_ptr<SImageData> image = ConvertToRGB(LoadImage(background));
    if (!image || !HasPixels(*image, 3))
        return nullptr;

    // Scale to cover; truncation must not leave a side short of the target.
    const float fx = static_cast<float>(width) / static_cast<float>(image->m_Width);
    const float fy = static_cast<float>(height) / static_cast<float>(image->m_Height);
    int newWidth = width;
    int newHeight = height;
    if (fy <= fx)
        newHeight = std::max(height, static_cast<int>(fx * static_cast<float>(image->m_Height)));
    else
        newWidth = std::max(width, static_cast<int>(static_cast<float>(image->m_Width) * fy));
    image = ResizeRGB(image, newWidth, newHeight);
    image = CropRGB(image, (image->m_Width - width) / 2, (image->m_Height - height) / 2, width, height);
    if (image->m_Width != width || image->m_Height != height)
        return nullptr;

    const std::string* paths[] = {&topLeft, &topRight, &bottomLeft, &bottomRight};
    std::shared_ptr<SImageData> logos[4];
    bool anyLogo = false;
    for (int i = 0; i < 4; ++i)
    {
        logos[i] = ConvertToARGB(LoadImage(*paths[i]));
        anyLogo = anyLogo || logos[i];
    }
    if (logosRequired && !anyLogo)
        return nullptr;
    for (int i = 0; i < 4; ++i)
    {
        if (!logos[i])
            continue;
        const int x = (i == 1 || i == 3) ? image->m_Width - logos[i]->m_Width : 0;
        const int y = i >= 2 ? image->m_Height - logos[i]->m_Height : 0;
        PutLogoOnBackground(*image, *logos[i], x, y);
    }
    return image;
}

std::string WallpaperGenerator::WallpaperFileName(const std::string& background, int width, int height)
{
    return BaseName(background) + "_" + std::to_string(width) + "x" + std::to_string(height) + ".jpg";
}

bool WallpaperGenerator::SaveWallpaper(const std::string& background, const std::string& topLeft,
                                       const std::string& topRight, const std::string& bottomLeft,
                                       const std::string& bottomRight, const std::string& folder, int width,
                                       int height)
{
    const std::shared_ptr<SImageData> image =
        Generate(background, topLeft, topRight, bottomLeft, bottomRight, width, height, false);
    if (!image)
        return false;
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '\\';
    path += WallpaperFileName(background, width, height);

    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_jpg_to_func(append, &bytes, width, height, 3, image->m_Pixels.data(), kJpegQuality) == 0)
    {
        OX_LOG_ERROR("ox::WallpaperGenerator::SaveWallpaper", 0, "Could not encode the wallpaper %s",
                     path.c_str());
        return false;
    }
    std::shared_ptr<FileStream> out = Util::OpenWriteStream(Util::ToOsPath(path));
    const bool written =
        out && Util::FinishWrite(*out, out->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) ==
                                           bytes.size());
    if (!written)
        OX_LOG_ERROR("ox::WallpaperGenerator::SaveWallpaper", 0, "Could not write the wallpaper %s",
                     path.c_str());
    return written;
}
} // namespace ox
