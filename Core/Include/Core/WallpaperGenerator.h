#pragma once

// Desktop wallpapers from the game's artwork: a background picture of the game
// data scaled to cover the requested size and cropped to it, up to four logos
// blended into the corners, written as a JPEG file into a folder of the
// user's computer. The image operations work on RGB (3 channels) and ARGB (4
// channels, alpha first) images; one that cannot do its work logs why and
// hands back its input.

#include <memory>
#include <string>

namespace ox
{
class IFileSystem;
struct SImageData;

class WallpaperGenerator
{
public:
    explicit WallpaperGenerator(IFileSystem& fileSystem) : m_FileSystem(fileSystem) {}

    // Writes "<background name>_<W>x<H>.jpg" into folder (JPEG quality 85,
    // 2x2 chroma subsampling). False when no W x H image could be made or the
    // file could not be written.
    bool SaveWallpaper(const std::string& background, const std::string& topLeft, const std::string& topRight,
                       const std::string& bottomLeft, const std::string& bottomRight,
                       const std::string& folder, int width, int height);
    // The RGB image of exactly width x height, or empty.
    std::shared_ptr<SImageData> Generate(const std::string& background, const std::string& topLeft,
                                         const std::string& topRight, const std::string& bottomLeft,
                                         const std::string& bottomRight, int width, int height,
                                         bool logosRequired);
    // A ".jpg" or ".png" file of the game data (the extension in any case).
    std::shared_ptr<SImageData> LoadImage(const std::string& path);

    static std::shared_ptr<SImageData> ConvertToRGB(const std::shared_ptr<SImageData>& image);
    static std::shared_ptr<SImageData> ConvertToARGB(const std::shared_ptr<SImageData>& image);
    // Bilinear; the input needs 3 channels and at least 2 x 2 pixels.
    static std::shared_ptr<SImageData> ResizeRGB(const std::shared_ptr<SImageData>& image, int width,
                                                 int height);
    static std::shared_ptr<SImageData> CropRGB(const std::shared_ptr<SImageData>& image, int x, int y,
                                               int width, int height);
    // Blends the ARGB logo into the RGB background in place; the logo must fit.
    static void PutLogoOnBackground(SImageData& background, const SImageData& logo, int x, int y);
    // The file name SaveWallpaper writes.
    static std::string WallpaperFileName(const std::string& background, int width, int height);

private:
    IFileSystem& m_FileSystem;
};
} // namespace ox
