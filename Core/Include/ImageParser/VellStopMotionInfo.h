#pragma once

// The renderer's stop-motion description read by the animated-image
// description reader: its sources become the texture names, its frames
// (normalised rectangles and placements) the renderer's frame records.

#include "AnimatedElements/StopMotionInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CVellImageParser;
class IStreamReader;

class CVellStopMotionInfo final : public IGfxStopMotionInfo
{
public:
    explicit CVellStopMotionInfo(std::shared_ptr<CVellImageParser> parser);

    bool Load(const std::string& name) override;
    // Reads a description already open.
    bool Read(const std::shared_ptr<IStreamReader>& reader);
    const std::vector<std::string>& GetTextureNames() const override;
    const std::vector<SGfxStopMotionFrame>& GetFrames() const override { return m_Frames; }
    bool GetBlendFrames() const override;
    bool GetRandomStart() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;

private:
    bool TakeFrames(bool read);

    std::shared_ptr<CVellImageParser> m_Parser;
    std::vector<SGfxStopMotionFrame> m_Frames;
};
} // namespace ox
