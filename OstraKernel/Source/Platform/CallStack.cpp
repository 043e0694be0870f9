// The calling thread's call stack as text. Called from the fatal-signal handler
// just before the process ends, so it keeps to a fixed frame buffer, one
// allocation for the symbol texts and plain formatting.

#include "Platform/Platform.h"
#include "Utilities/Utilities.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>

namespace OX_KERNEL_NS::Util
{
namespace
{
constexpr uint32_t kSetUpLines = 0x1;
constexpr uint32_t kEntryLines = 0x4;
constexpr uint32_t kErrorLines = 0x8;

// One entry line "address (module): file: function" from a glibc symbol text
// of the form "module(function+0x12) [0x...]" (function and offset optional).
void AppendEntry(std::string& text, void* address, const char* symbol)
{
    std::string_view line = symbol != nullptr ? symbol : "";
    std::string module(line.substr(0, line.find('(')));
    std::string function;
    if (const size_t open = line.find('('); open != std::string_view::npos)
    {
        const size_t end = line.find_first_of("+)", open + 1);
        if (end != std::string_view::npos)
            function = line.substr(open + 1, end - open - 1);
    }
    if (!function.empty())
    {
        int status = -1;
        char* demangled = abi::__cxa_demangle(function.c_str(), nullptr, nullptr, &status);
        if (status == 0 && demangled != nullptr)
            function = demangled;
        std::free(demangled);
    }
    if (module.empty())
        module.assign(1, '?');
    if (function.empty())
        function.assign(1, '?');

    // No source files: that needs a reader of the debug information.
    text.append(Format("%p (%s): ?: %s\n", address, module.c_str(), function.c_str()));
}
} // namespace

std::string GetCallStack(uint32_t kindMask)
{
    constexpr int kMaxFrames = 128;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);

    std::string text;
    if (kindMask & kSetUpLines)
    {
        char line[64];
        std::snprintf(line, sizeof(line), "backtrace: %d frames\n", count);
        text += line;
    }
    if (count <= 0)
    {
        if (kindMask & kErrorLines)
            text += "backtrace: no frames\n";
        return text;
    }
    if (!(kindMask & kEntryLines))
        return text;

    char** symbols = backtrace_symbols(frames, count);
    if (symbols == nullptr && (kindMask & kErrorLines))
        text += "backtrace: no symbols\n";
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i)
        AppendEntry(text, frames[i], symbols != nullptr ? symbols[i] : nullptr);
    std::free(symbols);
    return text;
}
} // namespace OX_KERNEL_NS::Util
