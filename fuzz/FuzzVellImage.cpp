// Reads arbitrary bytes as a stop-motion description (".vellimage") through
// the description reader and the renderer's view of it, then runs the checks
// the stop-motion element makes before playing one. A description the checks
// accept must be safe to play: frames, image indices inside the names,
// finite non-negative durations and finite rectangles.

#include "AnimatedElements/StopMotionPanel.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "ImageParser/VellImageParser.h"
#include "ImageParser/VellStopMotionInfo.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    auto stream =
        ox::Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "fuzz.vellimage");
    auto reader = ox::Util::CreateStreamReader(stream, false);
    ox::CVellStopMotionInfo info(std::make_shared<ox::CVellImageParser>(nullptr));
    if (!reader || !info.Read(reader) || !ox::CGfxStopMotionPanel::CheckDescription(info, "fuzz.vellimage"))
        return 0;
    if (info.GetFrames().empty() || info.GetTextureNames().empty() || info.GetWidth() < 0 ||
        info.GetHeight() < 0)
        __builtin_trap();
    for (const ox::SGfxStopMotionFrame& frame : info.GetFrames())
    {
        if (frame.m_ImageIndex >= info.GetTextureNames().size() || !std::isfinite(frame.m_Duration) ||
            frame.m_Duration < 0.0f)
            __builtin_trap();
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(frame.m_Rect[i]) || !std::isfinite(frame.m_Placement[i]))
                __builtin_trap();
    }
    return 0;
}
