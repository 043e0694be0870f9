#pragma once

// An engine core for drawable tests: named images are atlas entries on one
// 16 x 16 grey page, optionally with an alpha page, served from PNG bytes made
// in memory, so the image manager loads them as it loads real data.

#include "Interfaces/IGfxCore.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ox::test
{
// A grey 8-bit PNG of one level, optionally with a density chunk (pixels per
// metre both ways).
std::vector<uint8_t> MakeGreyPng(uint32_t width, uint32_t height, uint8_t level, uint32_t density = 0);

class CAtlasImageCore : public IGfxCore
{
public:
    CAtlasImageCore();

    // An image of width x height pixels at rect (uMin, vMin, uMax, vMax) of
    // the page; masked images lie on the page that has an alpha companion.
    void AddImage(const std::string& name, const float (&rect)[4], uint32_t width, uint32_t height,
                  bool masked = false);

    std::shared_ptr<IStream> ReadStream(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    bool GetAtlasTextureInfo(const std::string& name, std::string& atlas, float (&rect)[4], bool& rotated,
                             uint32_t& width, uint32_t& height, uint32_t& fullWidth,
                             uint32_t& fullHeight) override;

private:
    struct SEntry
    {
        float m_Rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        uint32_t m_Width = 0;
        uint32_t m_Height = 0;
        bool m_Masked = false;
    };
    std::map<std::string, SEntry> m_Entries;
    std::map<std::string, std::vector<uint8_t>> m_Files;
};
} // namespace ox::test
