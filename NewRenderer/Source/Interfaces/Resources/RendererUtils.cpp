#include "Interfaces/Resources/RendererUtils.h"

#include "IO/IStream.h"
#include "IO/MemoryStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ox
{
std::string Util::ToLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

namespace
{
int32_t TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // 2^31 is exact in a float; anything at or beyond it does not fit.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

constexpr size_t kFormatBufferSize = 1024;
} // namespace

int32_t RoundToInt(float value)
{
    return TruncateToInt(value + 0.5f);
}

namespace RenderUtil
{
int32_t SnapToPixel(float value)
{
    const float fraction = value - std::trunc(value);
    if (fraction > 0.4f && fraction < 0.6f)
        return TruncateToInt(value);
    return TruncateToInt(value + 0.5f);
}

std::string IntToString(int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

void FormatInto(std::string& target, const char* format, va_list args)
{
    // Per thread rather than shared, so that formatting never races.
    thread_local char buffer[kFormatBufferSize];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (length < 0)
    {
        target.clear();
        return;
    }
    if (static_cast<size_t>(length) < sizeof(buffer))
    {
        target.assign(buffer, static_cast<size_t>(length));
        return;
    }
    std::vector<char> heap(static_cast<size_t>(length) + 1);
    std::vsnprintf(heap.data(), heap.size(), format, args);
    target.assign(heap.data(), static_cast<size_t>(length));
}

std::string FormatString(const char* format, ...)
{
    thread_local std::string text;
    va_list args;
    va_start(args, format);
    FormatInto(text, format, args);
    va_end(args);
    return text;
}

std::vector<char*> SplitLinesInPlace(char* text)
{
    std::vector<char*> lines;
    if (!text)
        return lines;
    char* start = text;
    for (char* cursor = text; *cursor; ++cursor)
    {
        if (*cursor == '\n')
        {
            *cursor = '\0';
            lines.push_back(start);
            start = cursor + 1;
        }
    }
    if (*start)
        lines.push_back(start);
    return lines;
}

std::shared_ptr<IStream> ToMemoryStream(const std::shared_ptr<IStream>& stream)
{
    if (!stream || stream->GetData())
        return stream;
    auto memory = Util::CreateMemoryStream(stream->GetName().c_str());
    const uint32_t position = stream->Tell();
    stream->Seek(0, 0);
    stream->CopyTo(*memory);
    stream->Seek(static_cast<int32_t>(position), 0);
    memory->Seek(static_cast<int32_t>(position), 0);
    return memory;
}

uint32_t ColorToArgb(const color& value)
{
    const auto channel = [](float c) -> uint32_t
    {
        // NaN fails both comparisons and ends as 0.
        const float clamped = c > 1.0f ? 1.0f : (c >= 0.0f ? c : 0.0f);
        return static_cast<uint32_t>(clamped * 255.0f);
    };
    return channel(value.a) << 24 | channel(value.r) << 16 | channel(value.g) << 8 | channel(value.b);
}
} // namespace RenderUtil
} // namespace ox
