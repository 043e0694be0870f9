#pragma once

// The animated-image description reader, in two forms: Load fills the object
// (normalised frames, see IVellImageParser) and Parse / ParseFile fill an
// SAnimatedImage (pixel frames, merged repeats, measured sources, the size
// worked out from the frames).
//
// Format: root element "animatedimage" (names compared without ASCII case)
// with "fps" (1), "blendframes", "randomstart" (false), "width", "height"
// (0); one child element per frame with "source" (required), "left", "top"
// (0), "right", "bottom" (1), "dx", "dy" (0), "width", "height" (the
// animation's). A value that does not parse counts as missing.

#include "ImageParser/IVellImageParser.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IFileSystem;
class IImageSizeSource;
class IStreamReader;
struct SAnimatedImage;
struct SAnimatedImageSource;

class CVellImageParser final : public IVellImageParser
{
public:
    // Descriptions and source images are read through the file system;
    // sources it does not hold are asked of the image source (none: such
    // sources cannot be measured).
    explicit CVellImageParser(std::shared_ptr<IFileSystem> fileSystem,
                              std::shared_ptr<IImageSizeSource> images = nullptr);

    bool Load(std::string_view name) override;
    // Load from a description already open; on failure the lists keep what
    // was read before it.
    bool Read(const std::shared_ptr<IStreamReader>& reader);
    const std::vector<std::string>& GetSources() const override { return m_Sources; }
    const std::vector<SVellImageFrame>& GetFrames() const override { return m_Frames; }
    bool GetBlendFrames() const override { return m_BlendFrames; }
    bool GetRandomStart() const override { return m_RandomStart; }
    int32_t GetWidth() const override { return m_Width; }
    int32_t GetHeight() const override { return m_Height; }
    float GetFps() const override { return m_Fps; }

    // Opens the named description and parses it; on success the record's
    // name is the file name.
    bool ParseFile(std::string_view name, SAnimatedImage& out);
    // The record is written only on success.
    bool Parse(const std::shared_ptr<IStreamReader>& reader, SAnimatedImage& out);

private:
    bool MeasureSource(const std::string& name, SAnimatedImageSource& source);

    std::shared_ptr<IFileSystem> m_FileSystem;
    std::shared_ptr<IImageSizeSource> m_Images;
    std::vector<std::string> m_Sources;
    std::vector<SVellImageFrame> m_Frames;
    bool m_BlendFrames = false;
    bool m_RandomStart = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    float m_Fps = 0.0f;
};
} // namespace ox
