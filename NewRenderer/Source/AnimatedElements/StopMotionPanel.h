#pragma once

// A sequence of frames, each a rectangle of an image shown for its own
// duration at its own place in the element, optionally cross-fading into
// the next frame.

#include "AnimatedElements/AnimatedElement.h"
#include "AnimatedElements/StopMotionInfo.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGfxStopMotionPanel final : public CGfxAnimatedElement
{
public:
    // A description the element can play: frames, a first image name, frame
    // images among the names, finite non-negative durations, finite
    // rectangles and a size that is not negative. Logs why one is refused.
    static bool CheckDescription(const IGfxStopMotionInfo& info, const std::string& name);

    float GetFrameTime(uint32_t frame) const override;
    uint32_t GetFrameAtTime(float seconds) const override;
    std::shared_ptr<CGfxImage> GetFrameImage() const override;
    void GetFrameRect(float rect[4]) const override;
    int GetKind() const override { return KIND_STOP_MOTION; }
    // Reads the description through the graphics renderer (it must check out)
    // and the first frame's image.
    bool Open(const std::string& name) override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override { OnLoad(); }

    bool IsBlended() const { return m_Blend; }
    bool HasSecondQuad() const { return m_SecondQuad; }
    bool IsNothingVisible() const { return m_NothingVisible; }
    float GetFraction() const { return m_Fraction; }
    const std::vector<SGfxStopMotionFrame>& GetFrames() const { return m_Frames; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }

protected:
    bool OnSetCurrentFrame(uint32_t frame) override;
    bool OnTextureRectChanged() override;
    bool OnColorChanged() override;
    bool OnLoad() override;
    bool OnUnload() override;
    bool OnUpdate(float elapsed) override;
    bool OnPreRender(IRenderer* renderer) override;
    bool OnRender(IRenderer* renderer) override;

private:
    float ScaledDuration(uint32_t frame) const { return m_Frames[frame].m_Duration * m_TimeScale; }
    std::shared_ptr<CGfxImage> GetImageOf(uint32_t frame) const;
    // Writes a frame's quad (six vertices); false when it is cut away.
    bool BuildQuad(uint32_t frame, uint32_t packedColor, struct SGfxVertex2D* out) const;
    void UpdateVB();
    void DrawFrame(IRenderer& renderer, uint32_t frame, int32_t firstVertex) const;

    std::vector<std::string> m_TextureNames;
    std::vector<SGfxStopMotionFrame> m_Frames;
    std::vector<std::shared_ptr<CGfxImage>> m_Images;
    VertexBufferBinding m_VertexBinding;
    float m_Accumulated = 0.0f;
    float m_Fraction = 0.0f;
    bool m_Blend = false;
    bool m_SecondQuad = false;
    bool m_NothingVisible = false;
    bool m_Dirty = false;
};
} // namespace ox
