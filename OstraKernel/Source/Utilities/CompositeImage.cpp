#include "Utilities/CompositeImage.h"

#include "IO/IStream.h"
#include "Utilities/Utilities.h"

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

namespace OX_KERNEL_NS::Util
{
namespace
{
// Descriptions are a few hundred bytes; anything far larger is not one.
constexpr size_t kMaxDescriptionBytes = 1 << 20;

CompositeImage::Result Fail(const std::string& message)
{
    return {false, "CompositeImage: " + message};
}

// Reads the whole stream as text and closes it. Returns false when it holds
// more than a description can.
bool ReadDescription(IStream& stream, std::string& text)
{
    text.clear();
    char buffer[1024];
    bool fits = true;
    for (;;)
    {
        const uint32_t got = stream.Read(buffer, sizeof(buffer));
        if (got == 0)
            break;
        if (text.size() + got > kMaxDescriptionBytes)
        {
            fits = false;
            break;
        }
        text.append(buffer, got);
    }
    stream.Close();
    return fits;
}

const char* TypeName(const picojson::value& value)
{
    if (value.is<picojson::null>())
        return "null";
    if (value.is<bool>())
        return "bool";
    if (value.is<double>())
        return "number";
    if (value.is<std::string>())
        return "ox::string";
    if (value.is<picojson::array>())
        return "array";
    if (value.is<picojson::object>())
        return "object";
    return "unknown";
}

// Lookups that explain what is wrong in the words the dashboard's JSON reader
// uses; each returns an empty text on success.
std::string ExpectType(const picojson::value& value, const char* expected, bool matches)
{
    return matches ? std::string()
                   : Format("Value is expected to be %s but is %s.", expected, TypeName(value));
}

std::string GetMember(const picojson::object& object, const char* key, const picojson::value*& member)
{
    const auto found = object.find(key);
    if (found == object.end())
        return Format("Value does not contain key \"%s\"", key);
    member = &found->second;
    return {};
}

std::string GetObject(const picojson::object& object, const char* key, const picojson::object*& out)
{
    const picojson::value* member = nullptr;
    std::string error = GetMember(object, key, member);
    if (error.empty())
        error = ExpectType(*member, "object", member->is<picojson::object>());
    if (error.empty())
        out = &member->get<picojson::object>();
    return error;
}

std::string GetNumber(const picojson::object& object, const char* key, double& out)
{
    const picojson::value* member = nullptr;
    std::string error = GetMember(object, key, member);
    if (error.empty())
        error = ExpectType(*member, "number", member->is<double>());
    if (error.empty())
        out = member->get<double>();
    return error;
}

std::string GetSource(const picojson::object& channel, std::string& out)
{
    const picojson::value* member = nullptr;
    std::string error = GetMember(channel, "source", member);
    if (error.empty())
        error = ExpectType(*member, "ox::string", member->is<std::string>());
    if (error.empty())
        out = member->get<std::string>();
    return error;
}

// A side of 1 to kMaxImageDimension pixels; a fraction is dropped.
bool ToSide(double value, int32_t& side)
{
    if (!(value >= 1.0 && value < kMaxImageDimension + 1.0))
        return false;
    side = static_cast<int32_t>(std::trunc(value));
    return true;
}

struct DecodedSource
{
    ImageInfo info;
    std::vector<uint8_t> pixels;
};
} // namespace

CompositeImage::Result CompositeImage::Read(const std::shared_ptr<IStream>& description,
                                            const FileOpener& opener, std::vector<uint8_t>& pixels)
{
    Result result = Parse(description);
    if (!result.success)
        return result;
    return ReadContent(opener, pixels);
}

CompositeImage::Result CompositeImage::Parse(const std::shared_ptr<IStream>& description)
{
    m_info = ImageInfo();
    m_channelSources.clear();
    m_distinctSources.clear();

    std::string text;
    if (!description || !ReadDescription(*description, text) || text.empty())
        return Fail("Failed to read image content.");

    picojson::value root;
    std::string error;
    try
    {
        error = picojson::parse(root, text);
    }
    catch (const std::exception& exception)
    {
        error = exception.what();
    }
    if (!error.empty())
        return Fail(Format("Failed to parse json file: %s", error.c_str()));

    error = ExpectType(root, "object", root.is<picojson::object>());
    if (!error.empty())
        return Fail(error);
    const picojson::object& object = root.get<picojson::object>();

    double width = 0;
    double height = 0;
    const picojson::object* channels = nullptr;
    if (!(error = GetNumber(object, "width", width)).empty() ||
        !(error = GetNumber(object, "height", height)).empty() ||
        !(error = GetObject(object, "channels", channels)).empty())
        return Fail(error);

    std::vector<std::string> sources;
    for (const char* key : {"r", "g", "b", "a"})
    {
        const bool optional = key[0] == 'a';
        if (optional && channels->find(key) == channels->end())
            break;
        const picojson::object* channel = nullptr;
        std::string source;
        if (!(error = GetObject(*channels, key, channel)).empty() ||
            !(error = GetSource(*channel, source)).empty())
            return Fail(error);
        sources.push_back(std::move(source));
    }

    // The size comes from downloaded data: bound it before it decides any
    // allocation.
    int32_t columns = 0;
    int32_t rows = 0;
    if (!ToSide(width, columns) || !ToSide(height, rows) || int64_t{columns} * rows > kMaxPixels)
        return Fail(Format("Invalid image size %g x %g.", width, height));

    m_info.format = IMAGE_FORMAT_NONE;
    m_info.width = columns;
    m_info.height = rows;
    m_info.channels = 4;
    m_info.pixelCount = columns * rows;
    m_info.byteSize = m_info.pixelCount * 4;
    m_distinctSources = sources;
    std::sort(m_distinctSources.begin(), m_distinctSources.end());
    m_distinctSources.erase(std::unique(m_distinctSources.begin(), m_distinctSources.end()),
                            m_distinctSources.end());
    m_channelSources = std::move(sources);
    return {true, {}};
}

CompositeImage::Result CompositeImage::ReadContent(const FileOpener& opener, std::vector<uint8_t>& pixels)
{
    if (m_channelSources.empty())
        return Fail("Parse image first before reading it's content.");

    std::map<std::string, DecodedSource> decoded;
    for (const std::string& name : m_distinctSources)
    {
        std::shared_ptr<IStream> stream = opener ? opener(name) : nullptr;
        if (!stream)
            return Fail(Format("Failed to open image file: %s", name.c_str()));
        // The header's size is checked before any pixels are decoded: a small
        // composite must not make us decode (and hold) huge sources.
        ImageInfo header;
        const uint32_t start = stream->Tell();
        const bool told = GetImageInfo(stream, header);
        if (told && (header.width != m_info.width || header.height != m_info.height))
            return Fail(Format("Image size do not match composite size: %s", name.c_str()));
        if (!(stream->IsSeekable() && stream->Seek(static_cast<int32_t>(start), STREAM_SEEK_BEGIN)))
            stream = opener(name);
        if (!stream)
            return Fail(Format("Failed to open image file: %s", name.c_str()));
        DecodedSource& source = decoded[name];
        ImageVectorOutputBuffer<uint8_t> buffer(source.pixels);
        if (!DecodeImage(stream, buffer, source.info, 0))
            return Fail(Format("Failed to load image: %s", name.c_str()));
        if (source.info.width != m_info.width || source.info.height != m_info.height)
            return Fail(Format("Image size do not match composite size: %s", name.c_str()));
    }

    const size_t pixelCount = static_cast<size_t>(m_info.pixelCount);
    std::vector<uint8_t> composite(static_cast<size_t>(m_info.byteSize), 255);
    for (size_t channel = 0; channel < m_channelSources.size(); ++channel)
    {
        const DecodedSource& source = decoded[m_channelSources[channel]];
        const size_t stride = static_cast<size_t>(source.info.channels);
        // A source with fewer channels (a grey image) supplies its first.
        const size_t component = stride > channel ? channel : 0;
        if (source.pixels.size() < pixelCount * stride)
            return Fail(Format("Failed to load image: %s", m_channelSources[channel].c_str()));
        const uint8_t* from = source.pixels.data() + component;
        uint8_t* to = composite.data() + channel;
        for (size_t index = 0; index < pixelCount; ++index, from += stride, to += 4)
            *to = *from;
    }
    pixels.swap(composite);
    return {true, {}};
}
} // namespace OX_KERNEL_NS::Util
