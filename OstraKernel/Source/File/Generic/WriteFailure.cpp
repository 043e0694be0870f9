#include "File/Generic/WriteFailure.h"

#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <system_error>

namespace OX_KERNEL_NS
{
void WriteFailure::Report(const char* function, const std::string& path, int error)
{
    if (m_failed)
        return;
    m_failed = true;
    OX_LOG_ERROR(function, 0, "Failed to write \"%s\": %s.", Util::ToOsPath(path).c_str(),
                 std::generic_category().message(error).c_str());
}
} // namespace OX_KERNEL_NS
