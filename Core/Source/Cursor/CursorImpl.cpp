#include "Cursor/CursorImpl.h"

#include "Cursor/CursorServices.h"
#include "FileSystem/IFileSystem.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageLoaders.h"
#include "ImageParser/IVellImageParser.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cmath>

namespace ox
{
namespace
{
constexpr float kHoldingFrameTime = 0.0001f;

int32_t Truncate(float value)
{
    return static_cast<int32_t>(value);
}

float Clamp01(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

uint32_t TintByte(float component)
{
    return static_cast<uint32_t>(component * 255.0f) & 0xFFu;
}
} // namespace

SCursorKey ICursorImpl::MakeKey(const std::string& image, const vec2& hotSpot)
{
    return SCursorKey{image, Truncate(hotSpot.x + 0.5f), Truncate(hotSpot.y + 0.5f)};
}

std::shared_ptr<SImageData> ICursorImpl::LoadCursorImageFile(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    const auto& getFileSystem = CursorServices().m_FileSystem;
    const std::shared_ptr<IFileSystem> fileSystem = getFileSystem ? getFileSystem() : nullptr;
    if (!fileSystem || !fileSystem->FileExists(fileName))
        return nullptr;
    std::shared_ptr<SImageData> (*load)(const std::shared_ptr<IStreamReader>&) = nullptr;
    if (extension == "bmp")
        load = &Bitmap::Load;
    else if (extension == "dds")
        load = &DDS::Load;
    else if (extension == "png")
        load = &PNG::Load;
    else if (extension == "jpg")
        load = &JPG::Load;
    if (!load)
        return nullptr;
    const std::shared_ptr<IStreamReader> reader = fileSystem->ReadStream(fileName);
    return reader ? load(reader) : nullptr;
}

bool ICursorImpl::ExtractFrame(const SImageData& image, float left, float top, float right, float bottom,
                               SCursorImage& frame, const color& tint)
{
    const int64_t w = image.m_Width;
    const int64_t h = image.m_Height;
    if (w <= 0 || h <= 0)
        return false;
    // The rectangle comes from a description file: it stays inside the image.
    left = Clamp01(left);
    top = Clamp01(top);
    right = std::max(left, Clamp01(right));
    bottom = std::max(top, Clamp01(bottom));
    const int32_t x0 = Truncate(static_cast<float>(w) * left + 0.5f);
    const int32_t y0 = Truncate(static_cast<float>(h) * top + 0.5f);
    const int32_t width = std::min<int32_t>(Truncate((right - left) * static_cast<float>(w) + 0.5f),
                                            static_cast<int32_t>(w) - x0);
    const int32_t height = std::min<int32_t>(Truncate((bottom - top) * static_cast<float>(h) + 0.5f),
                                             static_cast<int32_t>(h) - y0);
    if (width <= 0 || height <= 0)
        return false;
    const uint64_t pixelCount = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    const uint64_t bytesPerPixel = image.m_DataSize / pixelCount;
    if ((bytesPerPixel != 4 && bytesPerPixel != 3) || image.m_Pixels.size() < pixelCount * bytesPerPixel)
        return false;

    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    const bool tinted = !(tint == color{1.0f, 1.0f, 1.0f, 1.0f});
    const uint32_t kr = TintByte(tint.r), kg = TintByte(tint.g), kb = TintByte(tint.b), ka = TintByte(tint.a);
    for (int32_t j = 0; j < height; ++j)
    {
        for (int32_t i = 0; i < width; ++i)
        {
            const size_t source =
                (static_cast<size_t>(y0 + j) * static_cast<size_t>(w) + static_cast<size_t>(x0 + i)) *
                bytesPerPixel;
            const uint8_t* p = &image.m_Pixels[source];
            uint32_t a = 255, r = 0, g = 0, b = 0;
            if (bytesPerPixel == 4)
            {
                a = p[0];
                r = p[1];
                g = p[2];
                b = p[3];
            }
            else
            {
                r = p[0];
                g = p[1];
                b = p[2];
            }
            if (tinted)
            {
                a = a * ka / 256;
                r = r * kr / 256;
                g = g * kg / 256;
                b = b * kb / 256;
            }
            frame.pixels[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] =
                a << 24 | b << 16 | g << 8 | r;
        }
    }
    return true;
}

bool ICursorImpl::SetCursor(const SCursorInfo& info)
{
    const std::string& image = info.GetImage();
    if (image.empty())
        return false;
    const SCursorKey key = MakeKey(image, info.hotSpot);
    if (const auto cached = m_Cache.find(key); cached != m_Cache.end())
    {
        if (cached->second.count < 1)
            return false;
        SetCursorFrames(cached->second);
        return true;
    }
    if (!m_Attempted.insert(key).second)
        return false;

    std::vector<std::string> sources{image};
    std::vector<SVellImageFrame> records(1);
    records[0].m_Duration = 0.0f;
    if (image.find(".vellimage") != std::string::npos)
    {
        const auto& create = CursorServices().m_CreateImageParser;
        if (const std::shared_ptr<IVellImageParser> parser = create ? create() : nullptr;
            parser && parser->Load(image))
        {
            sources = parser->GetSources();
            records = parser->GetFrames();
        }
    }
    std::vector<std::shared_ptr<SImageData>> images;
    for (const std::string& source : sources)
    {
        std::shared_ptr<SImageData> data = LoadCursorImageFile(source);
        if (!data)
            return false;
        images.push_back(std::move(data));
    }
    if (records.empty())
        return false;

    SCursorFrames frames;
    for (const SVellImageFrame& record : records)
    {
        if (record.m_Source < 0 || static_cast<size_t>(record.m_Source) >= images.size())
            return false;
        SCursorImage frame;
        if (!ExtractFrame(*images[static_cast<size_t>(record.m_Source)], record.m_Left, record.m_Top,
                          record.m_Right, record.m_Bottom, frame, info.color))
            return false;
        if (frame.width > GetMaxCursorWidth() || frame.height > GetMaxCursorHeight())
            return false;
        frame.hotSpotX = key.x + frame.width / 2 - 1;
        frame.hotSpotY = key.y + frame.height / 2 - 1;
        const CursorHandle handle = CreateCursor(frame);
        if (!handle)
            return false;
        frames.width = frame.width;
        frames.height = frame.height;
        frames.cursors.push_back(handle);
        frames.frameTimes.push_back(record.m_Duration);
        ++frames.count;
    }
    OX_LOG_INFO("ox::ICursorImpl::SetCursor", 5, "System cursor loaded from file %s", image.c_str());
    m_Cache[key] = frames;
    SetCursorFrames(frames);
    return true;
}

void ICursorImpl::SetCursorFrames(const SCursorFrames& frames)
{
    m_SystemCursor = false;
    m_CurrentFrames = frames;
    m_CurrentFrame = 0;
    m_FrameTime = 0.0f;
    OX_ASSERT(m_CurrentFrames.count > 0);
    if (!m_CurrentFrames.cursors.empty())
        SetCursorHandle(m_CurrentFrames.cursors.front());
}

void ICursorImpl::EnterSystemCursor()
{
    m_SystemCursor = true;
    SetSystemCursor();
}

void ICursorImpl::Update(float delta)
{
    const auto timeOf = [&](int32_t index) { return m_CurrentFrames.frameTimes[static_cast<size_t>(index)]; };
    if (m_SystemCursor || m_CurrentFrames.count < 2 ||
        m_CurrentFrames.frameTimes.size() < static_cast<size_t>(m_CurrentFrames.count) ||
        timeOf(m_CurrentFrame) < kHoldingFrameTime)
        return;
    const int32_t before = m_CurrentFrame;
    m_FrameTime += delta;
    // A frame without a display time holds the animation.
    while (timeOf(m_CurrentFrame) >= kHoldingFrameTime && m_FrameTime >= timeOf(m_CurrentFrame))
    {
        m_FrameTime -= timeOf(m_CurrentFrame);
        m_CurrentFrame = (m_CurrentFrame + 1) % m_CurrentFrames.count;
    }
    if (m_CurrentFrame != before)
        SetCursorHandle(m_CurrentFrames.cursors[static_cast<size_t>(m_CurrentFrame)]);
}

SimulatorCursorImpl::SimulatorCursorImpl(const std::function<void()>& showHand)
{
    if (showHand)
        showHand();
}

CursorHandle SimulatorCursorImpl::CreateCursor(const SCursorImage&)
{
    // A fixed handle that stands for a built cursor.
    static int s_Dummy = 0;
    return &s_Dummy;
}
} // namespace ox
