#include "Audio2/Audio2FileSystem.h"
#include "FileSystem/IFileSystem.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include <climits>

namespace ox
{
CAudio2File::CAudio2File(const std::string& name, IFileSystem& fileSystem)
{
    m_Reader = fileSystem.ReadStream(name, false);
    if (m_Reader)
        m_Stream = m_Reader->GetStream();
    // Positions are signed 32-bit: a larger stream cannot be addressed.
    if (m_Stream && m_Stream->GetSize() > uint32_t(INT_MAX))
        m_Stream.reset();
}

int CAudio2File::GetSize()
{
    return m_Stream ? int(m_Stream->GetSize()) : 0;
}

int CAudio2File::GetPosition()
{
    return m_Stream ? int(m_Stream->Tell()) : 0;
}

std::string CAudio2File::GetName()
{
    return m_Stream ? m_Stream->GetName() : std::string();
}

int CAudio2File::Read(void* buffer, int bytes)
{
    if (!m_Stream || !buffer || bytes <= 0)
        return 0;
    return int(m_Stream->Read(buffer, uint32_t(bytes)));
}

bool CAudio2File::Skip(int bytes)
{
    if (!m_Stream || bytes < 0 || int64_t(GetPosition()) + bytes > int64_t(GetSize()))
        return false;
    return m_Stream->Seek(bytes, STREAM_SEEK_CURRENT);
}

int CAudio2File::Seek(int offset, int origin)
{
    int64_t target = 0;
    switch (origin)
    {
    case 0:
        target = offset;
        break;
    case 1:
        target = int64_t(GetPosition()) + offset;
        break;
    case 2:
        target = int64_t(GetSize()) - offset;
        break;
    default:
        return -1;
    }
    if (target < 0 || target > INT_MAX)
        return -1;
    return SetPosition(int(target));
}

int CAudio2File::SetPosition(int position)
{
    if (!m_Stream || position < 0 || position > GetSize())
        return -1;
    return m_Stream->Seek(position, STREAM_SEEK_BEGIN) ? 1 : -1;
}

std::shared_ptr<IAudioFile> CAudio2FileSystem::OpenFile(const std::string& name)
{
    if (!m_FileSystem)
        return {};
    auto file = std::make_shared<CAudio2File>(name, *m_FileSystem);
    if (!file->IsOpen())
        return {};
    return file;
}
} // namespace ox
