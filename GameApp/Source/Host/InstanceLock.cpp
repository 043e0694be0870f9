#include "Host/InstanceLock.h"

#include "Utilities/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace ox
{
InstanceLock::~InstanceLock()
{
    Release();
}

bool InstanceLock::Acquire(const std::string& folder, const std::string& bundleId)
{
    if (m_File >= 0)
        return true;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (std::filesystem::path(folder) / (bundleId + ".lock")).string();
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
    {
        OX_LOG_ERROR("InstanceLock::Acquire", 0, "Cannot open the instance lock \"%s\": %s", path.c_str(),
                     std::strerror(errno));
        return true;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0)
    {
        const bool busy = errno == EWOULDBLOCK;
        close(file);
        if (!busy)
            OX_LOG_ERROR("InstanceLock::Acquire", 0, "Cannot lock \"%s\": %s", path.c_str(),
                         std::strerror(errno));
        return !busy;
    }
    m_File = file;
    return true;
}

void InstanceLock::Release()
{
    if (m_File < 0)
        return;
    close(m_File);
    m_File = -1;
}

std::string InstanceLock::DefaultFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return std::string(data) + "/";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.local/share/";
}
} // namespace ox
