#include "ImageParser/VellImageParser.h"

#include "FileSystem/IFileSystem.h"
#include "IO/IStreamReader.h"
#include "ImageLoaders/ImageDensity.h"
#include "ImageParser/AnimatedImage.h"
#include "ImageParser/IImageSizeSource.h"
#include "Utilities/ImageDecoder.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace ox
{
namespace
{
constexpr double kMetresPerInch = 0.0254;

bool NameIs(const IXMLNode& node, std::string_view expected)
{
    const char* name = node.GetName();
    const size_t length = std::strlen(name);
    if (length != expected.size())
        return false;
    for (size_t index = 0; index < length; ++index)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(name[index]) != lower(expected[index]))
            return false;
    }
    return true;
}

// Each reader leaves out untouched when the attribute is missing or does not parse.
void ReadFloat(const IXMLNode& node, std::string_view name, float& out)
{
    if (node.HasAttribute(name))
        Util::TryParseFloat(node.GetAttribute(name), out);
}

void ReadBool(const IXMLNode& node, std::string_view name, bool& out)
{
    if (node.HasAttribute(name))
        Util::TryParseBool(node.GetAttribute(name), out);
}

bool ReadInt(const IXMLNode& node, std::string_view name, int32_t& out)
{
    return node.HasAttribute(name) && Util::TryParseInt(node.GetAttribute(name), out);
}

// Both values or neither.
bool ReadIntPair(const IXMLNode& node, std::string_view first, std::string_view second, int32_t& a,
                 int32_t& b)
{
    int32_t readA = 0;
    int32_t readB = 0;
    if (!ReadInt(node, first, readA) || !ReadInt(node, second, readB))
        return false;
    a = readA;
    b = readB;
    return true;
}

int32_t ClampToInt32(double value)
{
    if (!(value > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
} // namespace

CVellImageParser::CVellImageParser(std::shared_ptr<IFileSystem> fileSystem,
                                   std::shared_ptr<IImageSizeSource> images)
    : m_FileSystem(std::move(fileSystem)), m_Images(std::move(images))
{
}

bool CVellImageParser::Load(std::string_view name)
{
    m_Sources.clear();
    m_Frames.clear();
    return m_FileSystem && Read(m_FileSystem->ReadStream(name, false));
}

bool CVellImageParser::Read(const std::shared_ptr<IStreamReader>& reader)
{
    m_Sources.clear();
    m_Frames.clear();
    const std::shared_ptr<IXMLNode> root = reader ? LoadXMLNode(reader) : nullptr;
    if (!root || !NameIs(*root, "animatedimage") || root->GetChildCount() == 0)
        return false;

    m_Fps = 1.0f;
    ReadFloat(*root, "fps", m_Fps);
    // Frames last 1 / fps seconds: a rate that is not positive would give
    // endless or negative frames.
    if (!(m_Fps > 0.0f) || !std::isfinite(m_Fps))
        m_Fps = 1.0f;
    m_BlendFrames = false;
    m_RandomStart = false;
    m_Width = 0;
    m_Height = 0;
    ReadBool(*root, "blendframes", m_BlendFrames);
    ReadBool(*root, "randomstart", m_RandomStart);
    ReadInt(*root, "width", m_Width);
    ReadInt(*root, "height", m_Height);

    const uint32_t count = root->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        const IXMLNode* child = root->GetChildAt(index);
        if (child == nullptr || !child->HasAttribute("source"))
            return false;
        const std::string source = child->GetAttribute("source");
        const auto found = std::find(m_Sources.begin(), m_Sources.end(), source);
        SVellImageFrame frame;
        frame.m_Source = static_cast<int32_t>(found - m_Sources.begin());
        if (found == m_Sources.end())
            m_Sources.push_back(source);
        ReadFloat(*child, "left", frame.m_Left);
        ReadFloat(*child, "top", frame.m_Top);
        ReadFloat(*child, "right", frame.m_Right);
        ReadFloat(*child, "bottom", frame.m_Bottom);
        ReadFloat(*child, "dx", frame.m_Dx);
        ReadFloat(*child, "dy", frame.m_Dy);
        frame.m_Width = static_cast<float>(m_Width);
        frame.m_Height = static_cast<float>(m_Height);
        ReadFloat(*child, "width", frame.m_Width);
        ReadFloat(*child, "height", frame.m_Height);
        if (m_Width != 0)
        {
            frame.m_Width /= static_cast<float>(m_Width);
            frame.m_Dx /= static_cast<float>(m_Width);
        }
        else
        {
            frame.m_Width = 1.0f;
            frame.m_Dx = 0.0f;
        }
        if (m_Height != 0)
        {
            frame.m_Height /= static_cast<float>(m_Height);
            frame.m_Dy /= static_cast<float>(m_Height);
        }
        else
        {
            frame.m_Height = 1.0f;
            frame.m_Dy = 0.0f;
        }
        m_Frames.push_back(frame);
    }

    for (SVellImageFrame& frame : m_Frames)
        frame.m_Duration = 1.0f / m_Fps;
    return true;
}

bool CVellImageParser::ParseFile(std::string_view name, SAnimatedImage& out)
{
    if (!m_FileSystem)
        return false;
    const std::shared_ptr<IStreamReader> reader = m_FileSystem->ReadStream(name, false);
    if (!reader || !Parse(reader, out))
        return false;
    out.m_Name = std::string(name);
    return true;
}

bool CVellImageParser::Parse(const std::shared_ptr<IStreamReader>& reader, SAnimatedImage& out)
{
    const std::shared_ptr<IXMLNode> root = reader ? LoadXMLNode(reader) : nullptr;
    if (!root || !NameIs(*root, "animatedimage") || root->GetChildCount() == 0)
        return false;

    SAnimatedImage record;
    float fps = 1.0f;
    ReadFloat(*root, "fps", fps);
    record.m_Fps = fps >= 1.0f ? std::min(fps, 1000.0f) : 1.0f; // also takes NaN to 1
    ReadBool(*root, "blendframes", record.m_BlendFrames);
    ReadBool(*root, "randomstart", record.m_RandomStart);
    int32_t width = 0;
    int32_t height = 0;
    const bool explicitSize = ReadIntPair(*root, "width", "height", width, height);
    if (explicitSize && (width < 0 || height < 0))
        return false;

    // Durations in tenths of a millisecond while frames are merged.
    const int64_t frameStep = static_cast<int64_t>(10000.0f / record.m_Fps);
    std::vector<int64_t> durations;

    const uint32_t count = root->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        const IXMLNode* child = root->GetChildAt(index);
        if (child == nullptr || !NameIs(*child, "frame") || !child->HasAttribute("source"))
            continue;
        const std::string name = child->GetAttribute("source");
        if (name.empty())
            continue; // would match the unnamed records of sources that failed
        auto found =
            std::find_if(record.m_Sources.begin(), record.m_Sources.end(),
                         [&name](const SAnimatedImageSource& source) { return source.m_Name == name; });
        if (found == record.m_Sources.end())
        {
            record.m_Sources.emplace_back();
            if (!MeasureSource(name, record.m_Sources.back()))
                continue;
            found = record.m_Sources.end() - 1;
        }

        SAnimatedImageFrame frame;
        frame.m_Source = static_cast<int32_t>(found - record.m_Sources.begin());
        ReadIntPair(*child, "dx", "dy", frame.m_Dx, frame.m_Dy);
        if (!ReadIntPair(*child, "width", "height", frame.m_Width, frame.m_Height))
        {
            frame.m_Width = explicitSize ? width : found->m_Width;
            frame.m_Height = explicitSize ? height : found->m_Height;
        }
        if (!record.m_Frames.empty())
        {
            const SAnimatedImageFrame& last = record.m_Frames.back();
            if (last.m_Source == frame.m_Source && last.m_Dx == frame.m_Dx && last.m_Dy == frame.m_Dy &&
                last.m_Width == frame.m_Width && last.m_Height == frame.m_Height)
            {
                durations.back() += frameStep;
                continue;
            }
        }
        record.m_Frames.push_back(frame);
        durations.push_back(frameStep);
    }

    int64_t total = 0;
    for (size_t index = 0; index < durations.size(); ++index)
    {
        const int64_t milliseconds = (durations[index] + 5) / 10;
        record.m_Frames[index].m_Duration = ClampToInt32(milliseconds);
        total += milliseconds;
    }
    record.m_TotalDuration = ClampToInt32(total);

    if (explicitSize)
    {
        record.m_Width = width;
        record.m_Height = height;
        out = std::move(record);
        return true;
    }

    int64_t minX = 0;
    int64_t minY = 0;
    int64_t maxX = std::numeric_limits<int32_t>::min();
    int64_t maxY = std::numeric_limits<int32_t>::min();
    for (const SAnimatedImageFrame& frame : record.m_Frames)
    {
        minX = std::min<int64_t>(minX, frame.m_Dx);
        minY = std::min<int64_t>(minY, frame.m_Dy);
        maxX = std::max<int64_t>(maxX, int64_t{frame.m_Dx} + frame.m_Width);
        maxY = std::max<int64_t>(maxY, int64_t{frame.m_Dy} + frame.m_Height);
    }
    OX_ASSERT(minX <= maxX);
    OX_ASSERT(minY <= maxY);
    if (minX < 0 || minY < 0)
        return false;
    const int64_t measuredWidth = std::max<int64_t>(0, maxX - minX);
    const int64_t measuredHeight = std::max<int64_t>(0, maxY - minY);
    if (measuredWidth > std::numeric_limits<int32_t>::max() ||
        measuredHeight > std::numeric_limits<int32_t>::max())
        return false;
    record.m_Width = static_cast<int32_t>(measuredWidth);
    record.m_Height = static_cast<int32_t>(measuredHeight);
    out = std::move(record);
    return true;
}

bool CVellImageParser::MeasureSource(const std::string& name, SAnimatedImageSource& source)
{
    if (m_FileSystem && m_FileSystem->FileExists(name))
    {
        Util::ImageInfo info;
        if (!ReadImageInfo(m_FileSystem->ReadStream(name, false), info))
            return false;
        source.m_Name = name;
        if (info.horizontalDensity != 0 && info.verticalDensity != 0)
        {
            const double dpiX = info.horizontalDensity * kMetresPerInch;
            const double dpiY = info.verticalDensity * kMetresPerInch;
            source.m_ScaleX = ClampToInt32(dpiX + 0.5);
            source.m_ScaleY = ClampToInt32(dpiY + 0.5);
            source.m_Width = ClampToInt32(info.width * 100.0 / dpiX + 0.5);
            source.m_Height = ClampToInt32(info.height * 100.0 / dpiY + 0.5);
        }
        else
        {
            source.m_Width = info.width;
            source.m_Height = info.height;
            source.m_ScaleX = 0;
            source.m_ScaleY = 0;
        }
        return true;
    }

    SImageSize size;
    if (!m_Images || !m_Images->GetImageSize(name, size))
        return false;
    source.m_Name = name;
    source.m_Width = size.m_Width;
    source.m_Height = size.m_Height;
    if (size.m_Width != 0 && size.m_Height != 0)
    {
        source.m_ScaleX = ClampToInt32(int64_t{size.m_PixelWidth} * 100 / size.m_Width);
        source.m_ScaleY = ClampToInt32(int64_t{size.m_PixelHeight} * 100 / size.m_Height);
    }
    return true;
}
} // namespace ox
