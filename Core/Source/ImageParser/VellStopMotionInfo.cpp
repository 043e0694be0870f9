#include "ImageParser/VellStopMotionInfo.h"

#include "ImageParser/VellImageParser.h"

#include <utility>

namespace ox
{
CVellStopMotionInfo::CVellStopMotionInfo(std::shared_ptr<CVellImageParser> parser)
    : m_Parser(std::move(parser))
{
}

bool CVellStopMotionInfo::Load(const std::string& name)
{
    return TakeFrames(m_Parser->Load(name));
}

bool CVellStopMotionInfo::Read(const std::shared_ptr<IStreamReader>& reader)
{
    return TakeFrames(m_Parser->Read(reader));
}

bool CVellStopMotionInfo::TakeFrames(bool read)
{
    m_Frames.clear();
    if (!read)
        return false;
    for (const SVellImageFrame& in : m_Parser->GetFrames())
    {
        SGfxStopMotionFrame frame;
        // The reader numbers sources from 0 in order of first use; a negative
        // index becomes one the element refuses.
        frame.m_ImageIndex = static_cast<uint32_t>(in.m_Source);
        frame.m_Duration = in.m_Duration;
        frame.m_Rect[0] = in.m_Left;
        frame.m_Rect[1] = in.m_Top;
        frame.m_Rect[2] = in.m_Right;
        frame.m_Rect[3] = in.m_Bottom;
        frame.m_Placement[0] = in.m_Width;
        frame.m_Placement[1] = in.m_Height;
        frame.m_Placement[2] = in.m_Dx;
        frame.m_Placement[3] = in.m_Dy;
        m_Frames.push_back(frame);
    }
    return true;
}

const std::vector<std::string>& CVellStopMotionInfo::GetTextureNames() const
{
    return m_Parser->GetSources();
}

bool CVellStopMotionInfo::GetBlendFrames() const
{
    return m_Parser->GetBlendFrames();
}

bool CVellStopMotionInfo::GetRandomStart() const
{
    return m_Parser->GetRandomStart();
}

int32_t CVellStopMotionInfo::GetWidth() const
{
    return m_Parser->GetWidth();
}

int32_t CVellStopMotionInfo::GetHeight() const
{
    return m_Parser->GetHeight();
}
} // namespace ox
