#include "Utilities/ConsoleOutput.h"

#include <unistd.h>

namespace OX_KERNEL_NS
{
CConsoleStreamOutput::CConsoleStreamOutput(FILE* stream)
    : m_stream(stream), m_coloured(stream != nullptr && ::isatty(::fileno(stream)) == 1)
{
}

void CConsoleStreamOutput::Write(std::string_view line)
{
    if (!m_stream)
        return;
    // A short write (a closed terminal, a full disk) loses this line only; the
    // console goes on with the next one.
    std::fwrite(line.data(), 1, line.size(), m_stream);
    std::fflush(m_stream);
}
} // namespace OX_KERNEL_NS
