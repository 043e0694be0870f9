#include "File/Generic/AtomicWrite.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace OX_KERNEL_NS
{
namespace
{
// Room left in a file name for the temporary file's additions.
constexpr size_t kMaxBaseNameBytes = 160;
constexpr int kCreateAttempts = 8;

std::atomic<uint32_t> g_temporaryCounter{0};

std::string_view FolderOf(std::string_view path)
{
    const size_t separator = path.rfind('/');
    return separator == std::string_view::npos ? std::string_view(".") : path.substr(0, separator + 1);
}

// A hidden name in the target's folder (so a folder listing that skips
// hidden entries never takes a leftover for data), unique in this process
// by the counter and among processes by the process id.
std::string TemporaryName(const std::string& target)
{
    const size_t separator = target.rfind('/');
    const size_t baseStart = separator == std::string::npos ? 0 : separator + 1;
    std::string name = target.substr(0, baseStart);
    name += '.';
    name += target.substr(baseStart, kMaxBaseNameBytes);
    name += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(g_temporaryCounter.fetch_add(1));
    return name;
}

// Makes the rename itself durable. Some file systems cannot sync a folder;
// the content is already on the disk then, so this is never a failure.
void SyncFolder(std::string_view path)
{
    const std::string folder(FolderOf(path));
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor == -1)
        return;
    fsync(descriptor);
    close(descriptor);
}
} // namespace

AtomicWrite::AtomicWrite(AtomicWrite&& other) noexcept
    : m_target(std::move(other.m_target)), m_temporary(std::exchange(other.m_temporary, {}))
{
}

AtomicWrite& AtomicWrite::operator=(AtomicWrite&& other) noexcept
{
    if (this != &other)
    {
        if (IsActive())
            Finish(false);
        m_target = std::move(other.m_target);
        m_temporary = std::exchange(other.m_temporary, {});
    }
    return *this;
}

AtomicWrite::~AtomicWrite()
{
    if (IsActive())
        Finish(false);
}

bool AtomicWrite::Applies(const std::string& osTarget)
{
    struct stat info
    {
    };
    return stat(osTarget.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

int AtomicWrite::Begin(const std::string& osTarget)
{
    if (IsActive())
        Finish(false);
    std::string target = osTarget;
    struct stat info
    {
    };
    bool exists = stat(osTarget.c_str(), &info) == 0;
    struct stat link
    {
    };
    // Replacing a link would turn it into a file of its own.
    if (exists && lstat(osTarget.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
    {
        if (char* resolved = realpath(osTarget.c_str(), nullptr))
        {
            target = resolved;
            std::free(resolved);
        }
    }

    for (int attempt = 0; attempt < kCreateAttempts; ++attempt)
    {
        std::string temporary = TemporaryName(target);
        int descriptor = -1;
        do
        {
            descriptor =
                open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFilePermissions);
        } while (descriptor == -1 && errno == EINTR);
        if (descriptor == -1)
        {
            // Only a leftover of the same name is worth another name.
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (exists)
            fchmod(descriptor, info.st_mode & 07777);
        m_target = std::move(target);
        m_temporary = std::move(temporary);
        return descriptor;
    }
    errno = EEXIST;
    return -1;
}

bool AtomicWrite::Finish(bool written)
{
    if (!IsActive())
        return false;
    const std::string temporary = std::exchange(m_temporary, {});
    if (written && rename(temporary.c_str(), m_target.c_str()) == 0)
    {
        SyncFolder(m_target);
        return true;
    }
    const int error = written ? errno : 0;
    unlink(temporary.c_str());
    errno = error;
    return false;
}
} // namespace OX_KERNEL_NS
