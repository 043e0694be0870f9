#include "Audio/SoundWorkLog.h"
#include "Audio/SoundManager.h"
#include "IO/IStream.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include <cstdarg>

namespace ox
{
namespace
{
void WriteLine(IStream& stream, const std::string& text)
{
    stream.Write(text.data(), uint32_t(text.size()));
    stream.Write("\r\n", 2);
}

void WorkLine(char letter, int16_t index, int16_t depth, const char* format, va_list args)
{
    auto manager = CSoundManager::GetInstance();
    bool toEngine = letter == 'E' || (manager && manager->IsLoggingSoundWork());
    auto stream = manager ? manager->GetDebugStream() : nullptr;
    if (!toEngine && !stream)
        return;
    std::string text;
    Util::FormatV(text, format, args);
    if (stream)
        WriteLine(*stream,
                  Util::Format("%c:[%d,%d]%*c %s", letter, index, depth, int(depth), ' ', text.c_str()));
    if (letter == 'E')
        OX_LOG_ERROR("ox::SoundWork", 0, "%s", text.c_str());
    else if (toEngine)
        OX_LOG_DEBUG("ox::SoundWork", 0, "%s", text.c_str());
}
} // namespace

void LogToDebugStream(const char* format, ...)
{
    auto manager = CSoundManager::GetInstance();
    auto stream = manager ? manager->GetDebugStream() : nullptr;
    if (!stream)
        return;
    va_list args;
    va_start(args, format);
    std::string text;
    Util::FormatV(text, format, args);
    va_end(args);
    WriteLine(*stream, text);
}

void SoundWorkDebug(int16_t index, int16_t depth, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WorkLine('D', index, depth, format, args);
    va_end(args);
}

void SoundWorkError(int16_t index, int16_t depth, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WorkLine('E', index, depth, format, args);
    va_end(args);
}
} // namespace ox
