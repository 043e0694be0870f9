#pragma once

// The whole XML document in one heap block, read from a stream in one call.
// The parser cuts names, values and texts out of the block in place, so the
// block is writable. One zero byte follows the document's bytes, so that a
// token running into the end of the document is still terminated.

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IStreamReader;

class CXMLFileBuffer
{
public:
    CXMLFileBuffer() = default;
    CXMLFileBuffer(const CXMLFileBuffer&) = delete;
    CXMLFileBuffer& operator=(const CXMLFileBuffer&) = delete;

    // Reads size bytes from the reader's stream, or everything from its
    // position to its end when size is 0. False without a reader, when there
    // is nothing to read, when the block cannot be allocated and when the
    // stream delivers fewer bytes (the last two are logged); the buffer is
    // then empty.
    bool OpenFile(const std::shared_ptr<IStreamReader>& reader, uint32_t size);
    // Releases the block and empties the stream name.
    void Close();

    char* Begin() const { return m_pStart; }
    // One past the document's last byte (where the spare zero byte lies).
    char* End() const { return m_pEnd; }
    // The name (path) of the stream the document came from.
    const std::string& GetStreamName() const { return m_StreamName; }

private:
    std::string m_StreamName;
    std::unique_ptr<char[]> m_Block;
    char* m_pStart = nullptr;
    char* m_pEnd = nullptr;
};
} // namespace ox
