#include "Audio2/CrtAudioFile.h"
#include "Platform/Platform.h"
#include <climits>

namespace ox
{
int cAudioFile::GetPosition()
{
    if (!m_Handle)
        return 0;
    long position = ftell(m_Handle);
    return position < 0 ? 0 : int(position);
}

int cAudioFile::Read(void* buffer, int bytes)
{
    if (!m_Handle || !buffer || bytes <= 0)
        return 0;
    return int(fread(buffer, 1, size_t(bytes), m_Handle));
}

bool cAudioFile::Skip(int bytes)
{
    if (!m_Handle || bytes < 0 || int64_t(GetPosition()) + bytes > int64_t(m_Size))
        return false;
    return SetPosition(GetPosition() + bytes) != -1;
}

int cAudioFile::Seek(int offset, int origin)
{
    if (!m_Handle || origin < 0 || origin > 2)
        return -1;
    static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return fseek(m_Handle, offset, kOrigins[origin]) == 0 ? 0 : -1;
}

int cAudioFile::SetPosition(int position)
{
    if (!m_Handle || position < 0 || uint32_t(position) > m_Size)
        return -1;
    return fseek(m_Handle, position, SEEK_SET) == 0 ? 0 : -1;
}

bool cAudioFile::Open(const std::string& name)
{
    Close();
    FILE* handle = fopen(Util::ToOsPath(name).c_str(), "rb");
    if (!handle)
        return false;
    long size = -1;
    if (fseek(handle, 0, SEEK_END) == 0)
        size = ftell(handle);
    // Positions are signed 32-bit: larger files cannot be addressed.
    if (size < 0 || size > INT_MAX || fseek(handle, 0, SEEK_SET) != 0)
    {
        fclose(handle);
        return false;
    }
    m_Handle = handle;
    m_Size = uint32_t(size);
    m_Name = name;
    return true;
}

void cAudioFile::Close()
{
    if (m_Handle)
        fclose(m_Handle);
    m_Handle = nullptr;
    m_Size = 0;
    m_Name.clear();
}

std::shared_ptr<IAudioFile> cAudioFileSystem::OpenFile(const std::string& name)
{
    auto file = std::make_shared<cAudioFile>();
    if (!file->Open(name))
        return {};
    return file;
}
} // namespace ox
