#pragma once

// Builders of small texture files for the renderer tests, and a null
// renderer initialised for them.

#include "IO/MemoryStream.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/TextureLoader.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
inline void PutLE16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

inline void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

inline void PutBE16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}

// An uncompressed STEX file of one level holding the given data.
inline std::vector<uint8_t> MakeStex(uint32_t width, uint32_t height, uint8_t family, uint32_t subFormat,
                                     const std::vector<uint8_t>& level, uint16_t version = 1,
                                     uint16_t levelCount = 1)
{
    // Sized once: growing it by insert trips a false bounds warning of g++ 12.
    std::vector<uint8_t> file(28 + 8 + level.size());
    std::memcpy(file.data(), "STEX", 4);
    PutLE16(file, 4, version);
    PutLE16(file, 6, 1);
    PutLE32(file, 12, 28);
    PutLE16(file, 16, width);
    PutLE16(file, 18, height);
    file[21] = family;
    PutLE16(file, 22, levelCount);
    PutLE32(file, 24, subFormat);
    PutLE32(file, 28, uint32_t(level.size()));
    PutLE32(file, 32, uint32_t(level.size()));
    if (!level.empty())
        std::memcpy(file.data() + 36, level.data(), level.size());
    PutLE32(file, 8, uint32_t(file.size()));
    return file;
}

// A DDS file: FourCC (pixel-format flags 4) or, with fourCC 0, RGBA masks
// (flags 0x41). The linear-size flag declares the data size.
inline std::vector<uint8_t> MakeDds(uint32_t width, uint32_t height, uint32_t fourCC,
                                    const std::vector<uint8_t>& data, const uint32_t* masks = nullptr,
                                    uint32_t mipMapCount = 0, bool mipMapFlag = false)
{
    std::vector<uint8_t> file(128);
    std::memcpy(file.data(), "DDS ", 4);
    PutLE32(file, 4, 124);
    PutLE32(file, 8, 0x1007 | 0x80000 | (mipMapFlag ? 0x20000 : 0));
    PutLE32(file, 12, height);
    PutLE32(file, 16, width);
    PutLE32(file, 20, uint32_t(data.size()));
    PutLE32(file, 28, mipMapCount);
    PutLE32(file, 76, 32);
    PutLE32(file, 80, fourCC ? 0x4 : 0x41);
    PutLE32(file, 84, fourCC);
    if (masks)
    {
        PutLE32(file, 88, 32);
        for (int i = 0; i < 4; ++i)
            PutLE32(file, 92 + 4 * i, masks[i]);
    }
    PutLE32(file, 108, 0x1000);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// A version 2 PVR file of the given pixel type.
inline std::vector<uint8_t> MakePvr(uint32_t width, uint32_t height, uint32_t type, uint32_t bitsPerPixel,
                                    const std::vector<uint8_t>& data, uint32_t alphaMask = 0)
{
    std::vector<uint8_t> file(52);
    PutLE32(file, 0, 52);
    PutLE32(file, 4, height);
    PutLE32(file, 8, width);
    PutLE32(file, 16, type | (type == 24 || type == 25 ? 0x200 : 0));
    PutLE32(file, 20, uint32_t(data.size()));
    PutLE32(file, 24, bitsPerPixel);
    PutLE32(file, 40, alphaMask);
    PutLE32(file, 44, 0x21525650);
    PutLE32(file, 48, 1);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

inline std::vector<uint8_t> MakePkm(uint32_t width, uint32_t height, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> file(16);
    std::memcpy(file.data(), "PKM 10", 6);
    PutBE16(file, 8, width);
    PutBE16(file, 10, height);
    PutBE16(file, 12, width);
    PutBE16(file, 14, height);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

inline std::shared_ptr<IStream> MakeStream(const std::vector<uint8_t>& bytes, const char* name = "texture")
{
    return Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, name);
}

inline uint32_t Word(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// A null renderer initialised at 800 x 600, shut down at the end.
class CNullRendererScope
{
public:
    CNullRendererScope() : m_Renderer(std::make_shared<cNullRenderer>())
    {
        m_Renderer->Init(OsWinData{}, 800, 600);
    }
    ~CNullRendererScope() { m_Renderer->Shutdown(); }
    cNullRenderer& operator*() { return *m_Renderer; }
    cNullRenderer* operator->() { return m_Renderer.get(); }

private:
    std::shared_ptr<cNullRenderer> m_Renderer;
};
} // namespace ox::test
