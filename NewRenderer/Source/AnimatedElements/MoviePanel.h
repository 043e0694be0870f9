#pragma once

// A movie played through a movie decoder: each decoded frame goes into one
// 32-bit texture, or into Y, U, V (and alpha) textures of one channel that
// the texture stages compose.

#include "AnimatedElements/AnimatedElement.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <memory>
#include <string>

namespace ox
{
class IMovieDecoder;
class cTexture;

class CGfxMoviePanel final : public CGfxAnimatedElement
{
public:
    CGfxMoviePanel(const std::string& name, const std::shared_ptr<IMovieDecoder>& decoder);
    ~CGfxMoviePanel() override;

    bool SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override;
    // Frames are hundredths of a second at time scale 1.
    float GetFrameTime(uint32_t frame) const override;
    uint32_t GetFrameAtTime(float seconds) const override;
    int GetKind() const override { return KIND_MOVIE; }
    bool Open(const std::string& name) override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;

    void SetClamp(bool clamp) { m_Clamp = clamp; }
    bool GetClamp() const { return m_Clamp; }
    const std::string& GetName() const { return m_Name; }
    const std::shared_ptr<IMovieDecoder>& GetDecoder() const { return m_Decoder; }
    // 0 the RGB picture or the Y plane, 1 U, 2 V, 3 alpha.
    const std::shared_ptr<cTexture>& GetTexture(int index) const { return m_Textures[index]; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    float GetSyncClock() const { return m_SyncClock; }
    // Follows the sync timer's time t (seconds, 0.1 s behind it) with the
    // elapsed time e, holding when a little ahead and jumping when far off.
    void SmoothSyncClock(float elapsed, float timerTime);

protected:
    bool OnPlay() override;
    bool OnStop() override;
    bool OnSetCurrentFrame(uint32_t frame) override;
    bool OnColorChanged() override;
    bool OnLoad() override;
    bool OnUnload() override;
    bool OnUpdate(float elapsed) override;
    bool OnPreRender(IRenderer* renderer) override;
    bool OnRender(IRenderer* renderer) override;

private:
    void ReadVideoSizes();
    void CreateDeviceData();
    void ReleaseTextures();
    // The decoder's current frame into the textures (planes when U and V exist).
    void Upload();
    void UpdateTextures();
    void UpdateVB();
    void TakeFrameFromDecoder();

    std::string m_Name;
    std::shared_ptr<IMovieDecoder> m_Decoder;
    bool m_DecoderOpen = false;
    bool m_VerticesDirty = false;
    bool m_FrameDirty = false;
    bool m_Clamp = false;
    VertexBufferBinding m_VertexBinding;
    std::shared_ptr<cTexture> m_Textures[4];
    std::shared_ptr<IAVSyncTimer> m_SyncTimer;
    float m_SyncClock = 0.0f;
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    bool m_FirstFrameDecoded = false;
    bool m_UploadedOnce = false;
    uint32_t m_LastUploadedFrame = 0;
    bool m_VideoKnown = false;
};
} // namespace ox
