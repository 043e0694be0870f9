#include "XMLParser/XMLFileBuffer.h"

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "Utilities/Log.h"

#include <new>

namespace ox
{
bool CXMLFileBuffer::OpenFile(const std::shared_ptr<IStreamReader>& reader, uint32_t size)
{
    Close();
    if (!reader)
        return false;
    const std::shared_ptr<IStream> stream = reader->GetStream();
    if (!stream)
        return false;
    if (size == 0)
    {
        const uint32_t total = stream->GetSize();
        const uint32_t position = stream->Tell();
        size = position < total ? total - position : 0;
        if (size == 0)
            return false;
    }

    // The spare byte after the document terminates a token that runs into its end.
    std::unique_ptr<char[]> block(new (std::nothrow) char[size_t(size) + 1]);
    if (!block)
    {
        OX_LOG_ERROR("ox::CXMLFileBuffer::OpenFile", 1, "Can't allocate %u bytes, fail", size);
        return false;
    }
    const uint32_t s = stream->Read(block.get(), size);
    if (s != size)
    {
        OX_ASSERT(s == size);
        OX_LOG_ERROR("ox::CXMLFileBuffer::OpenFile", 1,
                     "Size of read buffer not match. Stream read %u bytes, should be %u", s, size);
        return false;
    }
    block[size] = '\0';
    m_Block = std::move(block);
    m_pStart = m_Block.get();
    m_pEnd = m_pStart + size;
    m_StreamName = stream->GetName();
    return true;
}

void CXMLFileBuffer::Close()
{
    m_Block.reset();
    m_pStart = nullptr;
    m_pEnd = nullptr;
    m_StreamName.clear();
}
} // namespace ox
