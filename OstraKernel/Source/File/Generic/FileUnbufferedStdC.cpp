#include "File/Generic/FileUnbufferedStdC.h"

#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OX_KERNEL_NS
{
namespace
{
// Open flags of a mode; descriptors stay out of child processes.
bool ToOpenFlags(uint32_t mode, int& flags)
{
    switch (mode)
    {
    case FILE_OPEN_READ:
        flags = O_RDONLY;
        break;
    case FILE_OPEN_WRITE:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case FILE_OPEN_READ_WRITE:
        flags = O_RDWR | O_CREAT;
        break;
    case FILE_OPEN_APPEND:
        flags = O_WRONLY | O_APPEND;
        break;
    default:
        return false;
    }
    flags |= O_CLOEXEC;
    return true;
}
} // namespace

FileUnbufferedStdC::~FileUnbufferedStdC()
{
    if (m_descriptor != -1)
        FileUnbufferedStdC::Close();
}

bool FileUnbufferedStdC::Initialize(const std::string& path, uint32_t mode)
{
    int flags = 0;
    if (!ToOpenFlags(mode, flags))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("FileUnbufferedStdC::Initialize"), 0, "Unknown file open mode.");
        return false;
    }

    const std::string osPath = Util::ToOsPath(path);
    AtomicWrite atomic;
    int descriptor = -1;
    if (mode == FILE_OPEN_WRITE && AtomicWrite::Applies(osPath))
        descriptor = atomic.Begin(osPath);
    else
    {
        do
        {
            descriptor = open(osPath.c_str(), flags, AtomicWrite::kNewFilePermissions);
        } while (descriptor == -1 && errno == EINTR);
    }
    if (descriptor == -1)
        return false;

    // A folder opens read-only here; as a file it would read nothing.
    struct stat info
    {
    };
    if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode))
    {
        close(descriptor);
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > kMaxFileSize)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("FileUnbufferedStdC::Initialize"), 0,
                     "File \"%s\" is 4 GiB or larger and cannot be opened.", osPath.c_str());
        close(descriptor);
        return false;
    }

    if (m_descriptor != -1)
        Close();
    m_descriptor = descriptor;
    m_path = path;
    m_mode = mode;
    m_atomic = std::move(atomic);
    m_failure.Reset();
    return true;
}

bool FileUnbufferedStdC::Close()
{
    if (m_descriptor == -1)
        return true;
    constexpr const char* kFunction = OX_KERNEL_QUALIFIED("FileUnbufferedStdC::Close");
    if (m_atomic.IsActive() && !m_failure.HasFailed() && fsync(m_descriptor) != 0)
        m_failure.Report(kFunction, m_path, errno);
    if (close(m_descriptor) != 0)
        m_failure.Report(kFunction, m_path, errno);
    m_descriptor = -1;
    if (m_atomic.IsActive() && !m_atomic.Finish(!m_failure.HasFailed()) && !m_failure.HasFailed())
        m_failure.Report(kFunction, m_path, errno);
    m_path.clear();
    return !m_failure.HasFailed();
}

void FileUnbufferedStdC::Discard()
{
    if (m_descriptor == -1)
        return;
    close(m_descriptor);
    m_descriptor = -1;
    m_atomic.Finish(false);
    m_path.clear();
}

bool FileUnbufferedStdC::SetSize(uint32_t)
{
    return false;
}

uint32_t FileUnbufferedStdC::GetSize()
{
    if (m_descriptor == -1)
        return 0;
    const off_t position = lseek(m_descriptor, 0, SEEK_CUR);
    if (position < 0)
        return 0;
    const off_t end = lseek(m_descriptor, 0, SEEK_END);
    if (lseek(m_descriptor, position, SEEK_SET) < 0 || end <= 0)
        return 0;
    return static_cast<uint32_t>(end);
}

bool FileUnbufferedStdC::IsEof()
{
    if (m_descriptor == -1)
        return true;
    struct stat info
    {
    };
    const off_t position = lseek(m_descriptor, 0, SEEK_CUR);
    return position < 0 || fstat(m_descriptor, &info) != 0 || position >= info.st_size;
}

bool FileUnbufferedStdC::Seek(int32_t offset, int origin)
{
    if (m_descriptor == -1)
        return false;
    int64_t base = 0;
    switch (origin)
    {
    case STREAM_SEEK_BEGIN:
        break;
    case STREAM_SEEK_CURRENT:
        base = lseek(m_descriptor, 0, SEEK_CUR);
        break;
    case STREAM_SEEK_END:
    {
        struct stat info
        {
        };
        base = fstat(m_descriptor, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
        break;
    }
    default:
        return false;
    }
    // A target outside what 32-bit positions can address is refused here
    // rather than turning into a position Tell cannot report.
    const int64_t target = base + offset;
    if (base < 0 || target < 0 || static_cast<uint64_t>(target) > kMaxFileSize)
        return false;
    return lseek(m_descriptor, static_cast<off_t>(target), SEEK_SET) != -1;
}

uint32_t FileUnbufferedStdC::Tell()
{
    if (m_descriptor == -1)
        return 0;
    const off_t position = lseek(m_descriptor, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

int32_t FileUnbufferedStdC::ReadByte()
{
    uint8_t byte = 0;
    return Read(&byte, 1) == 1 ? byte : -1;
}

int32_t FileUnbufferedStdC::WriteByte(uint8_t byte)
{
    return Write(&byte, 1) == 1 ? byte : -1;
}

uint32_t FileUnbufferedStdC::Read(void* destination, uint32_t count)
{
    if (m_descriptor == -1)
        return 0;
    auto* bytes = static_cast<uint8_t*>(destination);
    uint32_t done = 0;
    while (done < count)
    {
        const ssize_t result = read(m_descriptor, bytes + done, count - done);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        done += static_cast<uint32_t>(result);
    }
    return done;
}

uint32_t FileUnbufferedStdC::Write(const void* source, uint32_t count)
{
    // A file opened for reading takes nothing; that is no failed write.
    if (m_descriptor == -1 || m_mode == FILE_OPEN_READ || count == 0)
        return 0;
    const uint32_t writable = WritableCount(count);
    const auto* bytes = static_cast<const uint8_t*>(source);
    uint32_t done = 0;
    int error = EFBIG;
    while (done < writable)
    {
        const ssize_t result = write(m_descriptor, bytes + done, writable - done);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
        {
            error = result < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<uint32_t>(result);
    }
    if (done != count)
        m_failure.Report(OX_KERNEL_QUALIFIED("FileUnbufferedStdC::Write"), m_path, error);
    return done;
}

bool FileUnbufferedStdC::Flush()
{
    // A pipe or device that cannot be synced has nothing to commit.
    if (m_descriptor != -1 && fsync(m_descriptor) != 0 && errno != EINVAL && errno != EROFS)
        m_failure.Report(OX_KERNEL_QUALIFIED("FileUnbufferedStdC::Flush"), m_path, errno);
    return !m_failure.HasFailed();
}

bool FileUnbufferedStdC::Stat(SStreamStat& stat)
{
    if (m_descriptor == -1)
        return false;
    stat.name = m_path;
    stat.offset = 0;
    stat.size = GetSize();
    return true;
}

uint32_t FileUnbufferedStdC::WritableCount(uint32_t count)
{
    // Appending writes at the end whatever the position says.
    struct stat info
    {
    };
    uint64_t start = 0;
    if (m_mode == FILE_OPEN_APPEND)
        start = fstat(m_descriptor, &info) == 0 ? static_cast<uint64_t>(info.st_size) : kMaxFileSize;
    else
        start = Tell();
    return start >= kMaxFileSize ? 0 : static_cast<uint32_t>(std::min<uint64_t>(count, kMaxFileSize - start));
}
} // namespace OX_KERNEL_NS
