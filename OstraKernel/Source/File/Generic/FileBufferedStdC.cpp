#include "File/Generic/FileBufferedStdC.h"

#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace OX_KERNEL_NS
{
namespace
{
// "e" keeps the descriptor out of child processes; binary mode is the only
// mode on this platform.
const char* ToStdioMode(uint32_t mode)
{
    switch (mode)
    {
    case FILE_OPEN_READ:
        return "rbe";
    case FILE_OPEN_WRITE:
        return "wbe";
    case FILE_OPEN_READ_WRITE:
        return "wb+e";
    case FILE_OPEN_APPEND:
        return "abe";
    default:
        return nullptr;
    }
}
} // namespace

FileBufferedStdC::~FileBufferedStdC()
{
    if (m_handle != nullptr)
        FileBufferedStdC::Close();
}

bool FileBufferedStdC::Initialize(const std::string& path, uint32_t mode)
{
    const char* stdioMode = ToStdioMode(mode);
    if (stdioMode == nullptr)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("FileBufferedStdC::Initialize"), 0, "Unknown file open mode.");
        return false;
    }
    const std::string osPath = Util::ToOsPath(path);
    AtomicWrite atomic;
    FILE* handle = nullptr;
    if (mode == FILE_OPEN_WRITE && AtomicWrite::Applies(osPath))
    {
        const int descriptor = atomic.Begin(osPath);
        handle = descriptor == -1 ? nullptr : fdopen(descriptor, "wb");
        if (handle == nullptr && descriptor != -1)
            close(descriptor);
    }
    else
    {
        handle = std::fopen(osPath.c_str(), stdioMode);
    }
    if (handle == nullptr)
        return false;

    struct stat info
    {
    };
    // stdio opens a folder for reading; it is no file.
    if (fstat(fileno(handle), &info) != 0 || S_ISDIR(info.st_mode))
    {
        std::fclose(handle);
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > kMaxFileSize)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("FileBufferedStdC::Initialize"), 0,
                     "File \"%s\" is 4 GiB or larger and cannot be opened.", osPath.c_str());
        std::fclose(handle);
        return false;
    }
    if (m_handle != nullptr)
        Close();
    m_handle = handle;
    m_path = path;
    m_mode = mode;
    m_atomic = std::move(atomic);
    m_failure.Reset();
    m_appendEnd = mode == FILE_OPEN_APPEND ? static_cast<uint64_t>(info.st_size) : 0;
    m_lastAccess = LastAccess::None;
    return true;
}

bool FileBufferedStdC::Close()
{
    if (m_handle == nullptr)
        return true;
    constexpr const char* kFunction = OX_KERNEL_QUALIFIED("FileBufferedStdC::Close");
    if (m_mode != FILE_OPEN_READ)
    {
        if (std::fflush(m_handle) != 0)
            m_failure.Report(kFunction, m_path, errno);
        else if (m_atomic.IsActive() && !m_failure.HasFailed() && fsync(fileno(m_handle)) != 0)
            m_failure.Report(kFunction, m_path, errno);
    }
    if (std::fclose(m_handle) != 0)
        m_failure.Report(kFunction, m_path, errno);
    m_handle = nullptr;
    if (m_atomic.IsActive() && !m_atomic.Finish(!m_failure.HasFailed()) && !m_failure.HasFailed())
        m_failure.Report(kFunction, m_path, errno);
    m_path.clear();
    return !m_failure.HasFailed();
}

void FileBufferedStdC::Discard()
{
    if (m_handle == nullptr)
        return;
    std::fclose(m_handle);
    m_handle = nullptr;
    m_atomic.Finish(false);
    m_path.clear();
}

bool FileBufferedStdC::SetSize(uint32_t)
{
    return false;
}

uint32_t FileBufferedStdC::GetSize()
{
    if (m_handle == nullptr)
        return 0;
    const off_t position = ftello(m_handle);
    if (position < 0 || fseeko(m_handle, 0, SEEK_END) != 0)
        return 0;
    const off_t end = ftello(m_handle);
    fseeko(m_handle, position, SEEK_SET);
    m_lastAccess = LastAccess::None;
    return end < 0 ? 0 : static_cast<uint32_t>(end);
}

bool FileBufferedStdC::IsEof()
{
    return m_handle == nullptr || std::feof(m_handle) != 0;
}

bool FileBufferedStdC::Seek(int32_t offset, int origin)
{
    if (m_handle == nullptr)
        return false;
    int64_t base = 0;
    switch (origin)
    {
    case STREAM_SEEK_BEGIN:
        break;
    case STREAM_SEEK_CURRENT:
        base = ftello(m_handle);
        break;
    case STREAM_SEEK_END:
        base = GetSize();
        break;
    default:
        return false;
    }
    // A target outside what 32-bit positions can address is refused here
    // rather than turning into a position Tell cannot report.
    const int64_t target = base + offset;
    if (base < 0 || target < 0 || static_cast<uint64_t>(target) > kMaxFileSize)
        return false;
    if (fseeko(m_handle, static_cast<off_t>(target), SEEK_SET) != 0)
        return false;
    m_lastAccess = LastAccess::None;
    return true;
}

uint32_t FileBufferedStdC::Tell()
{
    if (m_handle == nullptr)
        return 0;
    const off_t position = ftello(m_handle);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

int32_t FileBufferedStdC::ReadByte()
{
    if (m_handle == nullptr)
        return -1;
    PrepareFor(LastAccess::Read);
    const int byte = std::fgetc(m_handle);
    return byte == EOF ? -1 : byte;
}

int32_t FileBufferedStdC::WriteByte(uint8_t byte)
{
    // A file opened for reading takes nothing; that is no failed write.
    if (m_handle == nullptr || m_mode == FILE_OPEN_READ)
        return -1;
    if (WritableCount(1) == 0)
    {
        m_failure.Report(OX_KERNEL_QUALIFIED("FileBufferedStdC::WriteByte"), m_path, EFBIG);
        return -1;
    }
    PrepareFor(LastAccess::Write);
    const int written = std::fputc(byte, m_handle);
    if (written == EOF)
    {
        m_failure.Report(OX_KERNEL_QUALIFIED("FileBufferedStdC::WriteByte"), m_path, errno);
        return -1;
    }
    m_appendEnd += m_mode == FILE_OPEN_APPEND ? 1 : 0;
    return written;
}

uint32_t FileBufferedStdC::Read(void* destination, uint32_t count)
{
    if (m_handle == nullptr || count == 0)
        return 0;
    PrepareFor(LastAccess::Read);
    return static_cast<uint32_t>(std::fread(destination, 1, count, m_handle));
}

uint32_t FileBufferedStdC::Write(const void* source, uint32_t count)
{
    if (m_handle == nullptr || m_mode == FILE_OPEN_READ || count == 0)
        return 0;
    const uint32_t writable = WritableCount(count);
    uint32_t written = 0;
    if (writable != 0)
    {
        PrepareFor(LastAccess::Write);
        written = static_cast<uint32_t>(std::fwrite(source, 1, writable, m_handle));
        m_appendEnd += m_mode == FILE_OPEN_APPEND ? written : 0;
    }
    if (written != count)
        m_failure.Report(OX_KERNEL_QUALIFIED("FileBufferedStdC::Write"), m_path,
                         written < writable ? errno : EFBIG);
    return written;
}

bool FileBufferedStdC::Flush()
{
    if (m_handle == nullptr)
        return true;
    if (std::fflush(m_handle) != 0)
        m_failure.Report(OX_KERNEL_QUALIFIED("FileBufferedStdC::Flush"), m_path, errno);
    return !m_failure.HasFailed();
}

bool FileBufferedStdC::Stat(SStreamStat& stat)
{
    if (m_handle == nullptr)
        return false;
    stat.name = m_path;
    stat.offset = 0;
    stat.size = GetSize();
    return true;
}

void FileBufferedStdC::PrepareFor(LastAccess access)
{
    if (m_lastAccess != LastAccess::None && m_lastAccess != access)
        fseeko(m_handle, 0, SEEK_CUR);
    m_lastAccess = access;
}

uint32_t FileBufferedStdC::WritableCount(uint32_t count)
{
    // Appending writes at the end whatever the position says.
    const uint64_t start = m_mode == FILE_OPEN_APPEND ? m_appendEnd : Tell();
    return start >= kMaxFileSize ? 0 : static_cast<uint32_t>(std::min<uint64_t>(count, kMaxFileSize - start));
}
} // namespace OX_KERNEL_NS
