#pragma once
// A sound file over bytes in memory, for tests, fuzz targets and benchmarks.
// Its readable part can be cut short after opening (a stream that ends early).
#include "Audio2/AudioFile.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace ox::test
{
class CMemoryAudioFile final : public IAudioFile
{
public:
    // The bytes must outlive the file.
    CMemoryAudioFile(const uint8_t* data, size_t size)
        : m_Data(data), m_Size(int(std::min<size_t>(size, INT_MAX))), m_Limit(m_Size)
    {
    }
    void Cut(int limit) { m_Limit = std::clamp(limit, 0, m_Size); }
    bool IsOpen() override { return true; }
    int GetSize() override { return m_Size; }
    int GetPosition() override { return m_Position; }
    std::string GetName() override { return "memory"; }
    int Read(void* buffer, int bytes) override
    {
        int n = std::max(0, std::min(bytes, m_Limit - m_Position));
        if (n > 0)
            std::memcpy(buffer, m_Data + m_Position, size_t(n));
        m_Position += n;
        return n;
    }
    bool Skip(int bytes) override { return bytes >= 0 && SetPosition64(int64_t(m_Position) + bytes) != -1; }
    int Seek(int offset, int origin) override
    {
        switch (origin)
        {
        case 0:
            return SetPosition64(offset);
        case 1:
            return SetPosition64(int64_t(m_Position) + offset);
        case 2:
            return SetPosition64(int64_t(m_Size) - offset);
        default:
            return -1;
        }
    }
    int SetPosition(int position) override { return SetPosition64(position); }

private:
    int SetPosition64(int64_t position)
    {
        if (position < 0 || position > m_Size)
            return -1;
        m_Position = int(position);
        return 1;
    }

    const uint8_t* m_Data;
    int m_Size;
    int m_Limit;
    int m_Position = 0;
};
} // namespace ox::test
