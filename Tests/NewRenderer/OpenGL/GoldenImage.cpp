#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "GoldenImage.h"

#include "Utilities/ImageDecoder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ox::test
{
namespace
{
namespace fs = std::filesystem;

std::vector<uint8_t> ToRgba(const std::vector<uint32_t>& argb)
{
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i)
    {
        rgba[i * 4 + 0] = uint8_t(argb[i] >> 16);
        rgba[i * 4 + 1] = uint8_t(argb[i] >> 8);
        rgba[i * 4 + 2] = uint8_t(argb[i]);
        rgba[i * 4 + 3] = uint8_t(argb[i] >> 24);
    }
    return rgba;
}

bool WritePng(const fs::path& path, const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height)
{
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    return stbi_write_png(path.c_str(), int(width), int(height), 4, rgba.data(), int(width * 4)) != 0;
}

bool ReadPng(const fs::path& path, std::vector<uint8_t>& rgba, Util::ImageInfo& info)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Util::ImageVectorOutputBuffer<uint8_t> output(rgba);
    return Util::DecodeImage(bytes.data(), bytes.size(), output, info, 4);
}
} // namespace

::testing::AssertionResult MatchesGolden(const std::string& name, const std::vector<uint32_t>& argb,
                                         uint32_t width, uint32_t height)
{
    const fs::path golden = fs::path(OX_GL_GOLDEN_DIR) / (name + ".png");
    const std::vector<uint8_t> actual = ToRgba(argb);
    if (argb.size() != size_t(width) * height)
        return ::testing::AssertionFailure() << name << ": the image has " << argb.size() << " pixels";
    const char* update = std::getenv("OX_UPDATE_GOLDEN");
    if (update && std::string(update) == "1")
    {
        if (!WritePng(golden, actual, width, height))
            return ::testing::AssertionFailure() << "can't write " << golden;
        return ::testing::AssertionSuccess();
    }
    const fs::path out = fs::path(OX_GL_ACTUAL_DIR);
    std::vector<uint8_t> expected;
    Util::ImageInfo info;
    if (!ReadPng(golden, expected, info))
    {
        WritePng(out / (name + ".actual.png"), actual, width, height);
        return ::testing::AssertionFailure()
               << "no golden image " << golden << " (actual written to " << out << ")";
    }
    if (uint32_t(info.width) != width || uint32_t(info.height) != height)
    {
        WritePng(out / (name + ".actual.png"), actual, width, height);
        return ::testing::AssertionFailure() << name << ": golden is " << info.width << "x" << info.height
                                             << ", actual " << width << "x" << height;
    }
    std::vector<uint8_t> diff(actual.size());
    size_t mismatches = 0;
    size_t first = 0;
    for (size_t p = 0; p < argb.size(); ++p)
    {
        bool same = true;
        for (size_t c = 0; c < 4; ++c)
            same = same && std::abs(int(actual[p * 4 + c]) - int(expected[p * 4 + c])) <= 1;
        if (!same && mismatches++ == 0)
            first = p;
        for (size_t c = 0; c < 3; ++c)
            diff[p * 4 + c] = same ? uint8_t(expected[p * 4 + c] / 4) : (c == 0 ? 255 : 0);
        diff[p * 4 + 3] = 255;
    }
    if (mismatches == 0)
        return ::testing::AssertionSuccess();
    WritePng(out / (name + ".actual.png"), actual, width, height);
    WritePng(out / (name + ".diff.png"), diff, width, height);
    return ::testing::AssertionFailure()
           << name << ": " << mismatches << " pixels differ, the first at (" << first % width << ", "
           << first / width << "); actual and diff in " << out;
}
} // namespace ox::test
