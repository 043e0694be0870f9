#pragma once

// Plays an Ogg file holding a Theora video stream through libogg (pages and
// packets) and libtheora (decoding), converting frames with libyuv. An
// "_alpha" companion Ogg Theora file, when present, gives the frame's alpha
// from its luma. Other streams of the file (sound) are skipped.

#include "Helpers/MovieDecoder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class COggDecoder final : public CMovieDecoder
{
public:
    // The largest frame side the decoder plays.
    static constexpr uint32_t kMaxFrameSide = 8192;

    COggDecoder();
    ~COggDecoder() override;

    bool GetSize(uint32_t& width, uint32_t& height) override;
    bool GetTextureSize(uint32_t& width, uint32_t& height) override;
    bool GetFrameCount(int32_t& count) override;
    float GetCurrentTime() override;
    bool HasAlpha() override { return true; }
    bool SupportsShaderRendering() override { return false; }
    bool Update(float time, bool absolute, bool clampAtEnd) override;
    bool RenderShader(ITexture*, ITexture*, ITexture*, ITexture*) override { return false; }
    bool RenderStatic(ITexture* texture) override;
    bool Rewind() override;

    bool DoInitialize(const std::string& path) override;

    // Whether the alpha companion is in use.
    bool UsesAlpha() const { return m_HasAlpha; }
    // Alpha from the luma of the alpha companion: 16 and below are
    // transparent, 234 and above opaque, linear between.
    static const uint8_t* GetLumaToAlphaTable();

protected:
    bool DoLoad() override;
    bool DoUnload() override;
    std::optional<float> QueryFrameRate() override;

private:
    struct SOggFile;

    std::unique_ptr<SOggFile> m_Colour;
    std::unique_ptr<SOggFile> m_Alpha;
    float m_TargetTime = 0.0f;
    bool m_HasAlpha = false;
};
} // namespace ox
