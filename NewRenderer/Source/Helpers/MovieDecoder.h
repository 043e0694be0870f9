#pragma once

// What the movie panel plays a movie file through: open and load it, step it
// in time and write the current frame into textures. CMovieDecoder gives every
// operation a neutral answer and caches the frame rate; the Ogg Theora and
// WebM decoders derive from it. CreateMovieDecoder picks the decoder that
// accepts a file.
//
// Every operation the panel calls is declared on IMovieDecoder, so that the
// panel can hold the factory's answer and drive it without knowing the
// decoder's class.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ox
{
class ITexture;
class IRenderer;

class IMovieDecoder
{
public:
    virtual ~IMovieDecoder() = default;

    // Opens the file (and an alpha companion) and prepares decoding; a
    // decoder whose Load failed is not open.
    virtual bool Load() = 0;
    virtual bool Unload() = 0;
    // The frame rate found by the last successful Load; empty when the file
    // gives none.
    virtual std::optional<float> GetFrameRate() const = 0;
    // The picture size.
    virtual bool GetSize(uint32_t& width, uint32_t& height) = 0;

    // True when the decoder loops by itself (then the panel passes its loop
    // flag through SetLooped); otherwise the panel rewinds.
    virtual bool LoopsItself() = 0;
    virtual bool IsReady() = 0;
    virtual bool HasAlpha() = 0;
    // True: the panel draws through RenderShader (Y, U, V, alpha textures of
    // one 8-bit channel); false: through RenderStatic (one 32-bit texture).
    virtual bool SupportsShaderRendering() = 0;
    // Around a device loss: files are closed and reopened.
    virtual void CloseFiles() = 0;
    virtual bool ReopenFiles() = 0;
    virtual bool WantsTextureWrap() = 0;
    // Advances by time (or to it when absolute); true when a frame for the
    // new time is decoded. clampAtEnd shows the last frame past the end.
    virtual bool Update(float time, bool absolute, bool clampAtEnd) = 0;
    virtual bool RenderShader(ITexture* y, ITexture* u, ITexture* v, ITexture* alpha) = 0;
    virtual bool RenderStatic(ITexture* texture) = 0;
    virtual bool Rewind() = 0;
    virtual void SetLooped(bool looped) = 0;
    virtual bool QueryFlag() = 0;
    // The decoded frame size (what the panel's textures must hold).
    virtual bool GetTextureSize(uint32_t& width, uint32_t& height) = 0;
    virtual bool GetFrameCount(int32_t& count) = 0;
    virtual float GetCurrentTime() = 0;
    // A decoder may supply a texture of its own; these four serve that case.
    virtual bool HasOwnTexture() = 0;
    virtual void* GetOwnTexture() = 0;
    virtual void ReleaseOwnTexture(void* handle, bool flag) = 0;
    virtual void AttachTexture(std::shared_ptr<ITexture> texture) = 0;
    virtual void DetachTexture(std::shared_ptr<ITexture> texture) = 0;
    virtual bool RenderDirect(IRenderer* renderer) = 0;

    // Checks the file again (used when the panel re-creates its decoder).
    virtual bool Initialize(std::string_view path) = 0;
};

class CMovieDecoder : public IMovieDecoder
{
public:
    bool Load() override;
    bool Unload() override;
    std::optional<float> GetFrameRate() const override { return m_FrameRate; }
    bool GetSize(uint32_t& width, uint32_t& height) override;

    bool LoopsItself() override { return false; }
    bool IsReady() override { return true; }
    bool HasAlpha() override { return false; }
    bool SupportsShaderRendering() override { return false; }
    void CloseFiles() override {}
    bool ReopenFiles() override { return true; }
    bool WantsTextureWrap() override { return false; }
    bool Update(float, bool, bool) override { return false; }
    bool RenderShader(ITexture*, ITexture*, ITexture*, ITexture*) override { return false; }
    bool RenderStatic(ITexture*) override { return false; }
    bool Rewind() override { return false; }
    void SetLooped(bool) override {}
    bool QueryFlag() override { return false; }
    bool GetTextureSize(uint32_t& width, uint32_t& height) override;
    bool GetFrameCount(int32_t& count) override;
    float GetCurrentTime() override { return 0.0f; }
    bool HasOwnTexture() override { return false; }
    void* GetOwnTexture() override { return nullptr; }
    void ReleaseOwnTexture(void*, bool) override {}
    void AttachTexture(std::shared_ptr<ITexture>) override {}
    void DetachTexture(std::shared_ptr<ITexture>) override {}
    bool RenderDirect(IRenderer*) override { return false; }

    bool Initialize(std::string_view path) override { return DoInitialize(std::string(path)); }

    // Checks cheaply that the file is of this decoder's kind and notes an
    // alpha companion.
    virtual bool DoInitialize(const std::string& path) = 0;

protected:
    virtual bool DoLoad() = 0;
    virtual bool DoUnload() = 0;
    virtual std::optional<float> QueryFrameRate() { return std::nullopt; }

private:
    std::optional<float> m_FrameRate;
};

// The file's decoder (WebM first, then Ogg Theora), initialised; empty when
// neither accepts the file.
std::shared_ptr<IMovieDecoder> CreateMovieDecoder(const std::string& path);

// The name of a movie's alpha companion: "_alpha" before the last '.' of the
// file name (appended when it has none).
std::string MakeAlphaCompanionName(const std::string& path);
} // namespace ox
