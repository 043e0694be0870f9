#include "Network/HttpRequest/Impl/CurlLibrary.h"

#include "Utilities/Log.h"
#include "Utilities/SharedLibrary.h"

#include <string>

namespace OX_KERNEL_NS::HttpRequestImpl
{
namespace
{
constexpr const char* kCurlLoadName = OX_KERNEL_QUALIFIED("HttpRequestImpl::LoadCurlLibrary");
// The soname of libcurl's stable interface, as a linked program would record it.
constexpr const char* kCurlLibraryName = "libcurl.so.4";

CurlLibrary g_curl;

template <typename Function>
void ResolveCurl(void* library, const char* name, Function& slot, std::string& missing)
{
    if (!Util::ResolveLibraryFunction(library, name, slot))
        missing += missing.empty() ? name : std::string(", ") + name;
}

// Fills g_curl; the library stays loaded for the life of the process (the
// host cleans libcurl up at exit).
std::string OpenCurl()
{
    std::string reason;
    void* library = Util::OpenSharedLibrary(kCurlLibraryName, reason);
    if (library == nullptr)
        return reason;
    std::string missing;
    ResolveCurl(library, "curl_global_init", g_curl.global_init, missing);
    ResolveCurl(library, "curl_global_cleanup", g_curl.global_cleanup, missing);
    ResolveCurl(library, "curl_easy_init", g_curl.easy_init, missing);
    ResolveCurl(library, "curl_easy_cleanup", g_curl.easy_cleanup, missing);
    ResolveCurl(library, "curl_easy_setopt", g_curl.easy_setopt, missing);
    ResolveCurl(library, "curl_easy_getinfo", g_curl.easy_getinfo, missing);
    ResolveCurl(library, "curl_easy_strerror", g_curl.easy_strerror, missing);
    ResolveCurl(library, "curl_multi_init", g_curl.multi_init, missing);
    ResolveCurl(library, "curl_multi_cleanup", g_curl.multi_cleanup, missing);
    ResolveCurl(library, "curl_multi_add_handle", g_curl.multi_add_handle, missing);
    ResolveCurl(library, "curl_multi_remove_handle", g_curl.multi_remove_handle, missing);
    ResolveCurl(library, "curl_multi_perform", g_curl.multi_perform, missing);
    ResolveCurl(library, "curl_multi_info_read", g_curl.multi_info_read, missing);
    ResolveCurl(library, "curl_multi_poll", g_curl.multi_poll, missing);
    ResolveCurl(library, "curl_multi_wakeup", g_curl.multi_wakeup, missing);
    ResolveCurl(library, "curl_multi_strerror", g_curl.multi_strerror, missing);
    ResolveCurl(library, "curl_slist_append", g_curl.slist_append, missing);
    ResolveCurl(library, "curl_slist_free_all", g_curl.slist_free_all, missing);
    if (!missing.empty())
    {
        Util::CloseSharedLibrary(library);
        g_curl = CurlLibrary();
        return kCurlLibraryName + std::string(" lacks ") + missing;
    }
    return {};
}
} // namespace

bool LoadCurlLibrary()
{
    static const std::string s_failure = OpenCurl(); // thread-safe, once
    if (!s_failure.empty())
        OX_LOG_ERROR(kCurlLoadName, 0, "DownloadHost: Failed to load cURL: %s", s_failure.c_str());
    return s_failure.empty();
}

const CurlLibrary& Curl()
{
    return g_curl;
}
} // namespace OX_KERNEL_NS::HttpRequestImpl
