#pragma once

// Plays a WebM file whose video track is VP8 or VP9: the Matroska reader
// indexes every frame of the first video track, libvpx decodes them, and the
// frame goes out as three 8-bit planes (RenderShader) or as 32-bit colour
// converted with libyuv (RenderStatic). Alpha comes from the same file
// (AlphaMode 1: each block's BlockAdditional 1 is the alpha frame) or from an
// "_alpha" companion file whose luma is the alpha.

#include "Helpers/MatroskaParser.h"
#include "Helpers/MovieDecoder.h"
#include "Helpers/WebmIndex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct vpx_codec_ctx;
struct vpx_image;

namespace ox
{
class CGfxStream;

class CWebmDecoder final : public CMovieDecoder
{
public:
    // The byte source over a file opened through the renderer's file system.
    class MkvReader final : public ebml_stream_t
    {
    public:
        bool Open(const std::string& path);
        void Close();
        bool IsOpen() const { return m_Stream != nullptr; }
        const std::string& GetPath() const { return m_Path; }
        // Positions the kernel's streams cannot seek to answer -2.
        int read(uint64_t position, void* buffer, uint32_t length) override;

    private:
        std::string m_Path;
        std::shared_ptr<CGfxStream> m_Stream;
    };

    // The largest frame side the decoder plays.
    static constexpr uint32_t kMaxFrameSide = 8192;

    CWebmDecoder();
    ~CWebmDecoder() override;

    bool GetSize(uint32_t& width, uint32_t& height) override;
    bool GetTextureSize(uint32_t& width, uint32_t& height) override;
    bool GetFrameCount(int32_t& count) override;
    float GetCurrentTime() override { return m_CurrentTime; }
    bool HasAlpha() override { return m_HasAlpha; }
    bool SupportsShaderRendering() override { return true; }
    void CloseFiles() override;
    bool ReopenFiles() override;
    bool Update(float time, bool absolute, bool clampAtEnd) override;
    bool RenderShader(ITexture* y, ITexture* u, ITexture* v, ITexture* alpha) override;
    bool RenderStatic(ITexture* texture) override;
    bool Rewind() override;

    bool DoInitialize(const std::string& path) override;

    // How many frames (colour and alpha) were given to the codecs.
    uint32_t GetDecodeCount() const { return m_DecodeCount; }

protected:
    bool DoLoad() override;
    bool DoUnload() override;
    std::optional<float> QueryFrameRate() override;

private:
    bool DecodeRange(vpx_codec_ctx* codec, MkvReader& reader, const std::vector<FrameIndexEntry>& index,
                     int32_t first, int32_t last, bool alphaBlocks, uint64_t targetNs, vpx_image*& image,
                     vpx_image*& alphaImage);
    bool ReadRange(MkvReader& reader, uint64_t offset, uint64_t size);
    void DestroyCodecs();

    MkvReader m_Reader;
    MkvReader m_AlphaReader;
    std::unique_ptr<MatroskaParser> m_Parser;
    std::unique_ptr<MatroskaParser> m_AlphaParser;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_AlphaInStream = false;
    bool m_AlphaFile = false;
    bool m_HasAlpha = false;
    float m_CurrentTime = 0.0f;
    std::vector<uint8_t> m_FrameBuffer;
    std::unique_ptr<vpx_codec_ctx> m_Codec;
    std::unique_ptr<vpx_codec_ctx> m_AlphaCodec;
    bool m_CodecReady = false;
    bool m_AlphaCodecReady = false;
    vpx_image* m_Image = nullptr;
    vpx_image* m_AlphaImage = nullptr;
    TrackEntry m_Track;
    TrackEntry m_AlphaTrack;
    std::vector<FrameIndexEntry> m_Index;
    std::vector<FrameIndexEntry> m_AlphaIndex;
    int32_t m_LastIndex = -1;
    int32_t m_LastAlphaIndex = -1;
    uint32_t m_DecodeCount = 0;
};
} // namespace ox
