#include "Interfaces/GfxImageBuffer.h"

#include "Utilities/Log.h"

#include <cstring>

namespace ox
{
SGfxImageBuffer::SGfxImageBuffer(int width, int height, int bytesPerPixel, bool allocate)
    : m_BytesPerPixel(bytesPerPixel), m_Width(width), m_Height(height), m_Pitch(width * bytesPerPixel)
{
    if (allocate && m_Pitch > 0 && height > 0)
        m_Pixels.assign(size_t(m_Pitch) * size_t(height), 0);
}

uint8_t* SGfxImageBuffer::GetLine(int row)
{
    if (!(row < m_Height))
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "GetLine", "Line < m_Height");
    return m_Pixels.data() + ptrdiff_t(row) * m_Pitch;
}

bool SGfxImageBuffer::ConvertTo32Bit()
{
    if (!m_Pixels.empty())
    {
        if (m_BytesPerPixel == 1)
        {
            const size_t count = size_t(m_Width) * size_t(m_Height);
            m_Pixels.resize(count * 4);
            // From the last pixel backwards: no alpha byte is overwritten
            // before it is read.
            for (size_t i = count; i-- > 0;)
            {
                const uint32_t word = (uint32_t{m_Pixels[i]} << 24) | 0xFFFFFFu;
                std::memcpy(m_Pixels.data() + i * 4, &word, 4);
            }
        }
        else if (m_BytesPerPixel != 4)
            return false;
    }
    m_Pitch = m_Width * 4;
    m_BytesPerPixel = 4;
    return true;
}
} // namespace ox
