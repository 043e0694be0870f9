#include "LowLevel/OpenGL/GLResources.h"

#include "LowLevel/OpenGL/GLCalls.h"
#include "LowLevel/OpenGL/GLRenderer.h"
#include "LowLevel/TextureLoader.h"

#include "Helpers/BlobAllocator.h"
#include "Utilities/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ox
{
namespace
{
// The pixel format of a depth texture with stencil.
constexpr uint32_t kDepthStencilFormat = 0x20000000;

// Uploads and texture creation bind on a unit of their own, beyond the eight
// stages, so that the stages keep what the renderer's cache says they hold.
void BindForUpload(GLuint texture)
{
    OX_GL(glActiveTexture, GLenum(GL_TEXTURE0 + 8));
    OX_GL(glBindTexture, GL_TEXTURE_2D, texture);
}

// Buffers are filled through the copy-write target so that the vertex array's
// element binding never changes behind the state cache.
void UploadRanges(uint32_t name, sShadowBuffer& shadow)
{
    static sDirtyRange ranges[sShadowBuffer::MAX_RANGES];
    uint32_t count = sShadowBuffer::MAX_RANGES;
    shadow.CollectDirtyRanges(ranges, count);
    shadow.ClearDirty();
    OX_GL(glBindBuffer, GL_COPY_WRITE_BUFFER, name);
    for (uint32_t i = 0; i < count; ++i)
        OX_GL(glBufferSubData, GL_COPY_WRITE_BUFFER, GLintptr(ranges[i].m_Offset),
              GLsizeiptr(ranges[i].m_Size), shadow.GetData() + ranges[i].m_Offset);
    OX_GL(glBindBuffer, GL_COPY_WRITE_BUFFER, 0);
}

// Makes the GL buffer of a vertex or index buffer on the render thread.
template <class TBuffer> void MakeBuffer(cGLRenderer& renderer, TBuffer& buffer, uint32_t size)
{
    std::weak_ptr<IRendererRes> self = buffer.GetSelf();
    renderer.RunOnRenderThread(
        [self, size]()
        {
            std::shared_ptr<IRendererRes> owner = self.lock();
            auto* target = dynamic_cast<TBuffer*>(owner.get());
            if (!target || target->GetGLName())
                return;
            GLuint name = 0;
            OX_GL(glGenBuffers, 1, &name);
            OX_GL(glBindBuffer, GL_COPY_WRITE_BUFFER, name);
            OX_GL(glBufferData, GL_COPY_WRITE_BUFFER, GLsizeiptr(size), nullptr, GL_DYNAMIC_DRAW);
            OX_GL(glBindBuffer, GL_COPY_WRITE_BUFFER, 0);
            target->SetGLName(name);
        });
}

// Deletes a GL buffer on the render thread.
void DeleteBuffer(cGLRenderer& renderer, uint32_t name)
{
    renderer.RunOnRenderThread(
        [name]()
        {
            GLuint buffer = name;
            OX_GL(glDeleteBuffers, 1, &buffer);
        });
}

void FlipRows(uint8_t* pixels, uint32_t rowBytes, uint32_t rows)
{
    std::vector<uint8_t> row(rowBytes);
    for (uint32_t top = 0, bottom = rows ? rows - 1 : 0; top < bottom; ++top, --bottom)
    {
        std::memcpy(row.data(), pixels + size_t(top) * rowBytes, rowBytes);
        std::memcpy(pixels + size_t(top) * rowBytes, pixels + size_t(bottom) * rowBytes, rowBytes);
        std::memcpy(pixels + size_t(bottom) * rowBytes, row.data(), rowBytes);
    }
}
} // namespace

// --- Textures ---------------------------------------------------------------

cGLTexture::~cGLTexture()
{
    Free();
}

void cGLTexture::Free()
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (m_Loaded && renderer)
        renderer->OnTextureDataChange(this, true);
    if (m_Name && renderer)
    {
        const uint32_t name = m_Name;
        cTexture* self = this;
        renderer->RunOnRenderThread(
            [renderer, name, self]()
            {
                renderer->OnTextureReleased(self); // compared only, never used
                GLuint texture = name;
                OX_GL(glDeleteTextures, 1, &texture);
            });
    }
    m_Name = 0;
    m_Width = m_Height = 0;
    m_DataSize = 0;
    m_DataFormat = 0;
    m_Loaded = false;
    m_Locked = false;
    m_Staging.clear();
    std::fill(std::begin(m_Sampling), std::end(m_Sampling), -1);
    if (!m_RenderTarget)
        m_Managed = true;
}

bool cGLTexture::Load(TextureLoader& loader)
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (!renderer || !loader.HasDataSource())
        return false;
    if (m_Name)
    {
        OX_ASSERT(m_Name == 0);
        return false;
    }
    const uint32_t format = loader.GetDestinationFormat();
    GLenum internal = 0;
    uint32_t internalFormat = 0;
    bool compressed = false;
    switch (format)
    {
    case PF_R_8:
        internal = GL_R8;
        internalFormat = IF_L8;
        break;
    case PF_ARGB_8888:
        internal = GL_RGBA8;
        internalFormat = IF_A8R8G8B8;
        break;
    case PF_DXT1:
        internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        internalFormat = IF_DXT1;
        compressed = true;
        break;
    case PF_DXT3:
        internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        internalFormat = IF_DXT3;
        compressed = true;
        break;
    case PF_DXT5:
        internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        internalFormat = IF_DXT5;
        compressed = true;
        break;
    }
    if (!internal || (compressed && !renderer->HasS3TC()))
    {
        OX_LOG_ERROR("cGLTexture::Load", 0, "Error during load of texture '%s' - Format '%s' is unsupported",
                     loader.GetName().c_str(), GetPixelFormatName(format));
        return false;
    }
    if (!loader.SetTextureMipMapLevel(0, false))
        return false;
    const sTextureLevel& level = loader.GetLevel();
    sTextureData data;
    if (loader.HasData() && !loader.LoadTextureData(data, renderer->GetBlobAllocator(), false, false))
        return false;
    sUpload upload;
    upload.m_Internal = internal;
    upload.m_Width = level.m_DstWidth;
    upload.m_Height = level.m_DstHeight;
    upload.m_Compressed = compressed;
    upload.m_Red = format == PF_R_8;
    if (data.m_Blob.m_data)
    {
        upload.m_Bytes.assign(data.m_Blob.m_data, data.m_Blob.m_data + data.m_Blob.m_size);
        if (!compressed && data.m_Pitch)
            upload.m_RowLength = data.m_Pitch / (upload.m_Red ? 1 : 4);
    }
    m_Width = uint16_t(upload.m_Width);
    m_Height = uint16_t(upload.m_Height);
    m_DataSize = level.m_DstSize;
    m_DataFormat = format;
    m_InternalFormat = internalFormat;
    m_Managed = true;
    m_Loaded = true;
    Submit(std::move(upload));
    renderer->OnTextureDataChange(this, false);
    return true;
}

void cGLTexture::Submit(sUpload upload)
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (!renderer)
        return;
    std::weak_ptr<IRendererRes> self = GetSelf();
    if (self.expired())
    {
        // Not owned yet (only during creation on the render thread).
        if (GLBackEnd::IsRenderThread())
            Send(upload);
        return;
    }
    renderer->RunOnRenderThread(
        [self, upload = std::move(upload)]()
        {
            std::shared_ptr<IRendererRes> owner = self.lock();
            if (auto* texture = dynamic_cast<cGLTexture*>(owner.get()); texture && texture->m_Loaded)
                texture->Send(upload);
        });
}

void cGLTexture::Send(const sUpload& upload)
{
    const uint8_t* pixels = upload.m_Bytes.empty() ? nullptr : upload.m_Bytes.data();
    if (upload.m_SubImage)
    {
        if (!m_Name || !pixels)
            return;
        BindForUpload(m_Name);
        OX_GL(glPixelStorei, GL_UNPACK_ALIGNMENT, 1);
        OX_GL(glTexSubImage2D, GL_TEXTURE_2D, 0, 0, 0, GLsizei(upload.m_Width), GLsizei(upload.m_Height),
              GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        BindForUpload(0);
    }
    else
    {
        if (m_Name)
            return;
        GLuint name = 0;
        OX_GL(glGenTextures, 1, &name);
        BindForUpload(name);
        OX_GL(glPixelStorei, GL_UNPACK_ALIGNMENT, 1);
        OX_GL(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        if (upload.m_Compressed)
        {
            OX_GL(glCompressedTexImage2D, GL_TEXTURE_2D, 0, upload.m_Internal, GLsizei(upload.m_Width),
                  GLsizei(upload.m_Height), 0, GLsizei(upload.m_Bytes.size()), pixels);
        }
        else
        {
            OX_GL(glPixelStorei, GL_UNPACK_ROW_LENGTH, GLint(upload.m_RowLength));
            OX_GL(glTexImage2D, GL_TEXTURE_2D, 0, GLint(upload.m_Internal), GLsizei(upload.m_Width),
                  GLsizei(upload.m_Height), 0, upload.m_Red ? GL_RED : GL_BGRA, GL_UNSIGNED_BYTE, pixels);
            OX_GL(glPixelStorei, GL_UNPACK_ROW_LENGTH, 0);
            if (upload.m_Red)
            {
                const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
                OX_GL(glTexParameteriv, GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
            }
        }
        BindForUpload(0);
        m_Name = name;
        std::fill(std::begin(m_Sampling), std::end(m_Sampling), -1);
    }
    // The stage that had this texture bound lost it above.
    if (cGLRenderer* renderer = GLBackEnd::GetActiveRenderer())
        renderer->OnTextureReleased(this);
}

bool cGLTexture::CreateRenderTarget(uint32_t width, uint32_t height)
{
    return CreateTargetTexture(width, height, false);
}

bool cGLTexture::CreateDepthStencil(uint32_t width, uint32_t height)
{
    return CreateTargetTexture(width, height, true);
}

bool cGLTexture::CreateTargetTexture(uint32_t width, uint32_t height, bool depth)
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (!renderer || width == 0 || height == 0)
        return false;
    Free();
    GLuint name = 0;
    OX_GL(glGenTextures, 1, &name);
    BindForUpload(name);
    OX_GL(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (depth)
    {
        OX_GL(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        OX_GL(glTexImage2D, GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height), 0,
              GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    }
    else
    {
        OX_GL(glTexImage2D, GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA,
              GL_UNSIGNED_BYTE, nullptr);
    }
    BindForUpload(0);
    m_Name = name;
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    m_DataFormat = depth ? kDepthStencilFormat : PF_ARGB_8888;
    m_InternalFormat = depth ? 0u : uint32_t(IF_A8R8G8B8);
    m_DataSize = width * height * 4;
    m_Managed = false;
    m_RenderTarget = true;
    m_Loaded = true;
    renderer->OnTextureDataChange(this, false);
    return true;
}

bool cGLTexture::UpdateData(const void* pixels, uint32_t width, uint32_t height)
{
    if (!pixels || !m_Loaded || !m_Managed || GetBytesPerPixel(m_DataFormat) != 4)
        return false;
    if (width != m_Width || height != m_Height)
    {
        OX_LOG_ERROR("cGLTexture::UpdateData", 0, "Wrong texture size passed to UpdateData");
        return false;
    }
    sUpload upload;
    upload.m_Width = width;
    upload.m_Height = height;
    upload.m_SubImage = true;
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    upload.m_Bytes.assign(bytes, bytes + size_t(width) * height * 4);
    Submit(std::move(upload));
    return true;
}

void* cGLTexture::Lock(uint16_t* pitch)
{
    if (!m_Loaded || m_Locked || !m_Managed || GetBytesPerPixel(m_DataFormat) != 4)
        return nullptr;
    m_Staging.assign(size_t(m_Width) * m_Height * 4, 0);
    m_Locked = true;
    if (pitch)
        *pitch = uint16_t(uint32_t(m_Width) * 4);
    return m_Staging.data();
}

bool cGLTexture::Unlock()
{
    if (!m_Locked)
        return false;
    m_Locked = false;
    const bool sent = UpdateData(m_Staging.data(), m_Width, m_Height);
    m_Staging.clear();
    return sent;
}

void cGLTexture::ApplySampling(int stage, int wrapU, int wrapV, int minFilter, int magFilter)
{
    bool unitActive = false;
    const int wanted[4] = {wrapU, wrapV, minFilter, magFilter};
    static const GLenum kParameter[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                                         GL_TEXTURE_MAG_FILTER};
    for (int i = 0; i < 4; ++i)
    {
        if (m_Sampling[i] == wanted[i])
            continue;
        m_Sampling[i] = wanted[i];
        if (!unitActive)
            OX_GL(glActiveTexture, GLenum(GL_TEXTURE0 + stage));
        unitActive = true;
        const GLint value = i < 2 ? (wanted[i] == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE)
                                  : (wanted[i] == 2 ? GL_LINEAR : GL_NEAREST);
        OX_GL(glTexParameteri, GL_TEXTURE_2D, kParameter[i], value);
    }
}

// --- Windows ----------------------------------------------------------------

bool cGLRenderWindow::Create()
{
    if (!m_Window)
        return false;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    m_Width = uint16_t(std::max(width, 0));
    m_Height = uint16_t(std::max(height, 0));
    if (m_Default)
        OX_LOG_INFO("cGLRenderWindow::Create", 0, "Default window recreated (%dx%d)", width, height);
    return width > 0 && height > 0;
}

bool cGLRenderWindow::Resize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || !m_Window)
        return false;
    if (width == m_Width && height == m_Height)
        return true;
    SDL_SetWindowSize(m_Window, int(width), int(height));
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    return true;
}

bool cGLRenderWindow::BeginTargetScene()
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (!renderer || !m_Window)
        return false;
    // Another window takes the context for its scene.
    if (SDL_GL_GetCurrentWindow() != m_Window)
        return SDL_GL_MakeCurrent(m_Window, SDL_GL_GetCurrentContext()) == 0;
    return true;
}

bool cGLRenderWindow::FlipBuffer()
{
    if (!m_Window)
        return false;
    GLBackEnd::NoteCall("SDL_GL_SwapWindow");
    SDL_GL_SwapWindow(m_Window);
    return true;
}

bool cGLRenderWindow::ReadPixels(void* buffer, uint32_t size)
{
    if (!buffer || !m_Window || size < uint32_t(m_Width) * m_Height * 4 || !GLBackEnd::GetActiveRenderer())
        return false;
    // The window's own back buffer, also while another window holds the context.
    SDL_Window* current = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (current != m_Window)
        SDL_GL_MakeCurrent(m_Window, context);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    OX_GL(glBindFramebuffer, GL_READ_FRAMEBUFFER, 0);
    OX_GL(glPixelStorei, GL_PACK_ALIGNMENT, 1);
    OX_GL(glReadPixels, 0, 0, GLsizei(m_Width), GLsizei(m_Height), GL_BGRA, GL_UNSIGNED_BYTE, buffer);
    OX_GL(glBindFramebuffer, GL_READ_FRAMEBUFFER, GLuint(previous));
    if (current != m_Window && current)
        SDL_GL_MakeCurrent(current, context);
    // GL rows run bottom-up in a window; the contract wants the top row first.
    FlipRows(static_cast<uint8_t*>(buffer), uint32_t(m_Width) * 4, m_Height);
    // Without the front end's alpha flag the window has no alpha (X8R8G8B8).
    if (!GLBackEnd::GetActiveRenderer()->GetFrontEndFlag())
        for (uint8_t *pixel = static_cast<uint8_t*>(buffer), *end = pixel + size_t(m_Width) * m_Height * 4;
             pixel != end; pixel += 4)
            pixel[3] = 255;
    return true;
}

// --- Render textures --------------------------------------------------------

cGLRenderTexture::~cGLRenderTexture()
{
    Free();
}

void cGLRenderTexture::Free()
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (renderer && m_Framebuffer)
    {
        const GLuint framebuffer = m_Framebuffer;
        cRenderTarget* self = this;
        renderer->RunOnRenderThread(
            [renderer, framebuffer, self]()
            {
                renderer->OnRenderTargetReleased(self); // compared only, never used
                OX_GL(glDeleteFramebuffers, 1, &framebuffer);
            });
    }
    m_Framebuffer = 0;
    if (m_ColorTexture)
        m_ColorTexture->Free();
    if (m_DepthTexture)
        m_DepthTexture->Free();
}

std::shared_ptr<cTexture> cGLRenderTexture::GetColorTexture()
{
    if (m_UseBackup && m_Backup)
        return m_Backup;
    return m_ColorTexture;
}

bool cGLRenderTexture::Create(uint32_t width, uint32_t height, std::shared_ptr<cGLTexture> color,
                              std::shared_ptr<cGLTexture> depth)
{
    if (!color || m_Framebuffer)
        return false;
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    m_ColorTexture = std::move(color);
    m_DepthTexture = std::move(depth);
    return Build();
}

bool cGLRenderTexture::Build()
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (!renderer)
        return false;
    if (GLBackEnd::IsRenderThread())
        return Recreate();
    // Made or resized on another thread: the framebuffer is built at the next
    // BeginScene; until then the target opens no scene.
    std::weak_ptr<IRendererRes> self = GetSelf();
    renderer->RunOnRenderThread(
        [self]()
        {
            std::shared_ptr<IRendererRes> owner = self.lock();
            if (auto* target = dynamic_cast<cGLRenderTexture*>(owner.get()); target && !target->m_Framebuffer)
                target->Recreate();
        });
    return !self.expired();
}

bool cGLRenderTexture::Recreate()
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (!renderer || !m_ColorTexture)
        return false;
    Free();
    if (!m_ColorTexture->CreateRenderTarget(m_Width, m_Height))
        return false;
    // The target bound for drawing (a scene may be open) is bound again after.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    OX_GL(glGenFramebuffers, 1, &framebuffer);
    OX_GL(glBindFramebuffer, GL_FRAMEBUFFER, framebuffer);
    OX_GL(glFramebufferTexture2D, GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
          m_ColorTexture->GetGLName(), 0);
    if (m_DepthTexture)
    {
        if (!m_DepthTexture->CreateDepthStencil(m_Width, m_Height))
        {
            OX_GL(glBindFramebuffer, GL_FRAMEBUFFER, GLuint(previous));
            OX_GL(glDeleteFramebuffers, 1, &framebuffer);
            Free();
            return false;
        }
        OX_GL(glFramebufferTexture2D, GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
              m_DepthTexture->GetGLName(), 0);
    }
    const GLenum status = OX_GL(glCheckFramebufferStatus, GL_FRAMEBUFFER);
    OX_GL(glBindFramebuffer, GL_FRAMEBUFFER, GLuint(previous));
    m_Framebuffer = framebuffer;
    m_Opaque = !renderer->GetFrontEndFlag();
    if (status == GL_FRAMEBUFFER_COMPLETE && m_Opaque)
        ClearToOpaqueBlack();
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        OX_LOG_ERROR("cGLRenderTexture::Recreate", 0, "Can't create texture for render target (%dx%d)",
                     int(m_Width), int(m_Height));
        Free();
        return false;
    }
    if (m_UseBackup && (!m_Backup || m_Backup->GetWidth() != m_Width || m_Backup->GetHeight() != m_Height))
    {
        m_Backup = renderer->CreateEmptyTexture(m_Width, m_Height);
        if (!m_Backup)
            OX_LOG_ERROR("cGLRenderTexture::Recreate", 0, "Can't create backup for render texture (%dx%d)",
                         int(m_Width), int(m_Height));
    }
    return true;
}

void cGLRenderTexture::ClearToOpaqueBlack()
{
    // A target without alpha (X8R8G8B8) never has its alpha written (the
    // renderer masks it), so it must start at 1: sampling and blending with
    // the destination alpha then see 1 as they would on such a surface.
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    OX_GL(glBindFramebuffer, GL_DRAW_FRAMEBUFFER, m_Framebuffer);
    OX_GL(glDisable, GL_SCISSOR_TEST);
    OX_GL(glColorMask, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    OX_GL(glClearColor, 0.0f, 0.0f, 0.0f, 1.0f);
    OX_GL(glClear, GL_COLOR_BUFFER_BIT);
    OX_GL(glColorMask, mask[0], mask[1], mask[2], mask[3]);
    if (scissor)
        OX_GL(glEnable, GL_SCISSOR_TEST);
    OX_GL(glBindFramebuffer, GL_DRAW_FRAMEBUFFER, GLuint(previous));
}

bool cGLRenderTexture::Resize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || !m_ColorTexture)
        return false;
    if (width == m_Width && height == m_Height)
        return true;
    Free();
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    return Build();
}

bool cGLRenderTexture::ReadImage(std::vector<uint8_t>& pixels)
{
    if (!m_Framebuffer || !GLBackEnd::GetActiveRenderer())
        return false;
    pixels.resize(size_t(m_Width) * m_Height * 4);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    OX_GL(glBindFramebuffer, GL_READ_FRAMEBUFFER, m_Framebuffer);
    OX_GL(glPixelStorei, GL_PACK_ALIGNMENT, 1);
    // Render textures are drawn with clip y negated: GL row 0 is the top row.
    OX_GL(glReadPixels, 0, 0, GLsizei(m_Width), GLsizei(m_Height), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    OX_GL(glBindFramebuffer, GL_READ_FRAMEBUFFER, GLuint(previous));
    return true;
}

bool cGLRenderTexture::ReadPixels(void* buffer, uint32_t size)
{
    if (!buffer || size < uint32_t(m_Width) * m_Height * 4)
        return false;
    std::vector<uint8_t> pixels;
    if (!ReadImage(pixels))
        return false;
    std::memcpy(buffer, pixels.data(), pixels.size());
    return true;
}

bool cGLRenderTexture::CopyToBackup()
{
    if (!m_Backup)
        return false;
    std::vector<uint8_t> pixels;
    if (!ReadImage(pixels))
        return false;
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return m_Backup->UpdateData(pixels.data(), m_Width, m_Height);
}

bool cGLRenderTexture::EndTargetScene()
{
    if (!m_Framebuffer)
        return false;
    return m_Backup && m_UseBackup ? CopyToBackup() : true;
}

bool cGLRenderTexture::SetUseBackup(bool useBackup)
{
    if (m_UseBackup == useBackup)
        return true;
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (useBackup)
    {
        if (!renderer)
            return false;
        m_Backup = renderer->CreateEmptyTexture(m_Width, m_Height);
        if (!m_Backup)
            return false;
        m_UseBackup = true;
        CopyToBackup();
        if (m_ColorTexture)
            renderer->RegisterNamedTexture(m_ColorTexture->GetName(), m_Backup);
    }
    else
    {
        if (renderer && m_ColorTexture)
            renderer->RegisterNamedTexture(m_ColorTexture->GetName(), m_ColorTexture);
        m_Backup.reset();
        m_UseBackup = false;
    }
    return true;
}

// --- Vertex definitions and buffers ----------------------------------------

bool cGLVertexDef::Apply()
{
    const uint32_t type = m_VertexType;
    const GLsizei stride = GLsizei(m_Layout.m_Stride);
    auto pointer = [](uint32_t offset) { return reinterpret_cast<const void*>(uintptr_t(offset)); };
    for (GLuint location = 0; location < 9; ++location)
        OX_GL(glDisableVertexAttribArray, location);
    if (type & VT_POSITION)
    {
        OX_GL(glEnableVertexAttribArray, 0);
        OX_GL(glVertexAttribPointer, 0, 3, GL_FLOAT, GL_FALSE, stride, pointer(m_Layout.m_PosOffset));
    }
    if (type & VT_NORMAL)
    {
        OX_GL(glEnableVertexAttribArray, 1);
        OX_GL(glVertexAttribPointer, 1, 3, GL_FLOAT, GL_FALSE, stride, pointer(m_Layout.m_NormalOffset));
    }
    if (type & VT_DIFFUSE)
    {
        OX_GL(glEnableVertexAttribArray, 2);
        OX_GL(glVertexAttribPointer, 2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
              pointer(m_Layout.m_DiffuseOffset));
    }
    if (type & VT_SPECULAR)
    {
        OX_GL(glEnableVertexAttribArray, 3);
        OX_GL(glVertexAttribPointer, 3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
              pointer(m_Layout.m_SpecularOffset));
    }
    const uint32_t sets = (type >> 4) & 0xF;
    GLuint location = 4;
    for (uint32_t k = 0; k < sets && k < 3; ++k, ++location)
    {
        OX_GL(glEnableVertexAttribArray, location);
        OX_GL(glVertexAttribPointer, location, 2, GL_FLOAT, GL_FALSE, stride,
              pointer(m_Layout.m_CoordsOffset + 8 * k));
    }
    const uint32_t extra0 = (type >> 8) & 0xF;
    const uint32_t extra1 = (type >> 12) & 0xF;
    if (extra0 >= 1 && extra0 <= 4)
    {
        OX_GL(glEnableVertexAttribArray, location);
        OX_GL(glVertexAttribPointer, location, GLint(extra0), GL_FLOAT, GL_FALSE, stride,
              pointer(m_Layout.m_Extra0Offset));
        ++location;
    }
    if (extra1 >= 1 && extra1 <= 4)
    {
        OX_GL(glEnableVertexAttribArray, location);
        OX_GL(glVertexAttribPointer, location, GLint(extra1), GL_FLOAT, GL_FALSE, stride,
              pointer(m_Layout.m_Extra1Offset));
    }
    return true;
}

cGLVertexBuffer::~cGLVertexBuffer()
{
    Free();
}

bool cGLVertexBuffer::Create(std::shared_ptr<cVertexDef> definition, int count)
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (!renderer || !definition || m_Shadow.GetSize() || count <= 0)
        return false;
    const uint64_t size = uint64_t(definition->GetStride()) * uint64_t(count);
    if (size == 0 || size > UINT32_MAX)
        return false;
    m_Shadow.Resize(uint32_t(size));
    MakeBuffer(*renderer, *this, uint32_t(size));
    m_Definition = std::move(definition);
    m_VertexCount = uint32_t(count);
    renderer->OnVetexBufferDataChange(this, false);
    return true;
}

void cGLVertexBuffer::Free()
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (renderer && m_Shadow.GetSize())
        renderer->OnVetexBufferDataChange(this, true);
    if (renderer && m_Name)
        DeleteBuffer(*renderer, m_Name);
    m_Name = 0;
    m_VertexCount = 0;
    m_Shadow.Resize(0);
}

void* cGLVertexBuffer::Lock(uint32_t firstVertex, uint32_t vertexCount)
{
    if (!m_Shadow.GetSize() || !m_Definition)
        return nullptr;
    const uint32_t stride = m_Definition->GetStride();
    if (uint64_t(firstVertex) + vertexCount > m_VertexCount)
        return nullptr;
    return m_Shadow.Lock(firstVertex * stride, vertexCount * stride);
}

bool cGLVertexBuffer::Write(uint32_t firstVertex, uint32_t vertexCount, const void* data)
{
    if (!data)
        return false;
    void* target = Lock(firstVertex, vertexCount);
    if (!target)
        return false;
    std::memcpy(target, data, size_t(vertexCount) * m_Definition->GetStride());
    return true;
}

bool cGLVertexBuffer::CommitData()
{
    if (!m_Name || !m_Definition)
        return false;
    if (m_Shadow.m_Dirty)
        UploadRanges(m_Name, m_Shadow);
    return true;
}

cGLIndexBuffer::~cGLIndexBuffer()
{
    Free();
}

bool cGLIndexBuffer::Create(int count, bool is32Bit)
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (!renderer || m_Shadow.GetSize() || count <= 0)
        return false;
    m_IndexWidth = is32Bit ? 4 : 2;
    const uint64_t size = uint64_t(m_IndexWidth) * uint64_t(count);
    if (size > UINT32_MAX)
        return false;
    m_Shadow.Resize(uint32_t(size));
    MakeBuffer(*renderer, *this, uint32_t(size));
    m_IndexCount = uint32_t(count);
    renderer->OnIndexBufferDataChange(this, false);
    return true;
}

void cGLIndexBuffer::Free()
{
    cGLRenderer* renderer = GLBackEnd::GetActiveRenderer();
    if (renderer && m_Shadow.GetSize())
        renderer->OnIndexBufferDataChange(this, true);
    if (renderer && m_Name)
        DeleteBuffer(*renderer, m_Name);
    m_Name = 0;
    m_IndexCount = 0;
    m_Shadow.Resize(0);
}

uint8_t* cGLIndexBuffer::Range(uint32_t width, uint32_t first, uint32_t count)
{
    if (!m_Shadow.GetSize() || width != m_IndexWidth || uint64_t(first) + count > m_IndexCount)
        return nullptr;
    return m_Shadow.Lock(first * width, count * width);
}

uint16_t* cGLIndexBuffer::Lock16(uint32_t first, uint32_t count)
{
    return reinterpret_cast<uint16_t*>(Range(2, first, count));
}

uint32_t* cGLIndexBuffer::Lock32(uint32_t first, uint32_t count)
{
    return reinterpret_cast<uint32_t*>(Range(4, first, count));
}

bool cGLIndexBuffer::Write16(uint32_t first, uint32_t count, const uint16_t* data)
{
    uint16_t* target = data ? Lock16(first, count) : nullptr;
    if (target)
        std::memcpy(target, data, size_t(count) * 2);
    return target != nullptr;
}

bool cGLIndexBuffer::Write32(uint32_t first, uint32_t count, const uint32_t* data)
{
    uint32_t* target = data ? Lock32(first, count) : nullptr;
    if (target)
        std::memcpy(target, data, size_t(count) * 4);
    return target != nullptr;
}

bool cGLIndexBuffer::CommitData()
{
    if (!m_Name)
        return false;
    if (m_Shadow.m_Dirty)
        UploadRanges(m_Name, m_Shadow);
    return true;
}

// --- Shaders ----------------------------------------------------------------

bool cGLShader::Link(std::shared_ptr<cGLVertexShader> vertex, std::shared_ptr<cGLPixelShader> pixel)
{
    if (!vertex || !pixel || m_Program || !vertex->GetGLName() || !pixel->GetGLName())
        return false;
    const GLuint program = OX_GL(glCreateProgram);
    OX_GL(glAttachShader, program, vertex->GetGLName());
    OX_GL(glAttachShader, program, pixel->GetGLName());
    OX_GL(glLinkProgram, program);
    GLint linked = 0;
    OX_GL(glGetProgramiv, program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char text[2048] = {};
        OX_GL(glGetProgramInfoLog, program, GLsizei(sizeof(text)), nullptr, text);
        OX_LOG_ERROR("cGLShader::Link", 0, "Can't link shader program");
        OX_LOG_ERROR("cGLShader::Link", 0, "    %s", text);
        OX_GL(glDeleteProgram, program);
        return false;
    }
    m_Program = program;
    m_Vertex = std::move(vertex);
    m_Pixel = std::move(pixel);

    GLint count = 0;
    OX_GL(glGetProgramiv, program, GL_ACTIVE_UNIFORMS, &count);
    // Sampler units are set through the program in use; the renderer's state
    // cache keeps naming the one bound before, so it is bound again below.
    GLint previous = 0;
    OX_GL(glGetIntegerv, GL_CURRENT_PROGRAM, &previous);
    OX_GL(glUseProgram, program);
    for (GLint i = 0; i < count; ++i)
    {
        char name[128] = {};
        GLint elements = 0;
        GLenum type = 0;
        OX_GL(glGetActiveUniform, program, GLuint(i), GLsizei(sizeof(name)), nullptr, &elements, &type, name);
        sUniform uniform;
        uniform.m_Name = name;
        if (uniform.m_Name.size() > 3 && uniform.m_Name.compare(uniform.m_Name.size() - 3, 3, "[0]") == 0)
            uniform.m_Name.resize(uniform.m_Name.size() - 3);
        uniform.m_Location = OX_GL(glGetUniformLocation, program, name);
        uniform.m_Type = type;
        uniform.m_Elements = uint32_t(std::max(elements, 1));
        switch (type)
        {
        case GL_FLOAT_VEC2:
            uniform.m_Components = 2;
            break;
        case GL_FLOAT_VEC3:
            uniform.m_Components = 3;
            break;
        case GL_FLOAT_VEC4:
            uniform.m_Components = 4;
            break;
        case GL_FLOAT_MAT3:
            uniform.m_Components = 9;
            break;
        case GL_FLOAT_MAT4:
            uniform.m_Components = 16;
            break;
        case GL_INT:
        case GL_SAMPLER_2D:
            uniform.m_IsFloat = false;
            break;
        }
        uniform.m_Values.assign(size_t(uniform.m_Components) * uniform.m_Elements, 0);
        if (type == GL_SAMPLER_2D)
        {
            int unit = 0;
            if (std::sscanf(name, "Texture%d", &unit) == 1)
                OX_GL(glUniform1i, uniform.m_Location, unit);
        }
        else
        {
            // The program starts with its defaults; read them into the cache.
            if (uniform.m_IsFloat && uniform.m_Elements == 1)
                OX_GL(glGetUniformfv, program, uniform.m_Location,
                      reinterpret_cast<GLfloat*>(uniform.m_Values.data()));
        }
        m_Uniforms.push_back(std::move(uniform));
    }
    OX_GL(glUseProgram, GLuint(previous));
    return true;
}

void cGLShader::Free()
{
    if (m_Program && GLBackEnd::GetActiveRenderer())
        OX_GL(glDeleteProgram, m_Program);
    m_Program = 0;
    m_Uniforms.clear();
    m_Vertex.reset();
    m_Pixel.reset();
}

uint32_t cGLShader::GetVariableHandle(const char* name)
{
    if (!name)
        return 0;
    for (size_t i = 0; i < m_Uniforms.size(); ++i)
        if (m_Uniforms[i].m_Name == name)
            return uint32_t(i + 1);
    return 0;
}

cGLShader::sUniform* cGLShader::Find(uint32_t handle)
{
    if (handle == 0 || handle > m_Uniforms.size())
        return nullptr;
    return &m_Uniforms[handle - 1];
}

bool cGLShader::Store(uint32_t handle, bool isFloat, uint32_t components, const void* values, uint32_t words,
                      uint32_t offset)
{
    sUniform* uniform = Find(handle);
    if (!uniform || !values || uniform->m_IsFloat != isFloat || uniform->m_Type == GL_SAMPLER_2D)
        return false;
    if (components && uniform->m_Components != components)
        return false;
    // Values beyond the variable's size are refused, not cut.
    if (uint64_t(offset) + words > uniform->m_Values.size())
        return false;
    if (std::memcmp(uniform->m_Values.data() + offset, values, size_t(words) * 4) != 0)
    {
        std::memcpy(uniform->m_Values.data() + offset, values, size_t(words) * 4);
        uniform->m_Dirty = true;
    }
    return true;
}

bool cGLShader::SetInt(uint32_t handle, int value)
{
    return Store(handle, false, 0, &value, 1);
}

bool cGLShader::SetIntArray(uint32_t handle, const int* values, uint32_t count)
{
    return Store(handle, false, 0, values, count);
}

bool cGLShader::SetFloat(uint32_t handle, float value)
{
    // Writes the first component only, as a register write would.
    sUniform* uniform = Find(handle);
    if (!uniform || uniform->m_Components > 4)
        return false;
    return Store(handle, true, 0, &value, 1);
}

bool cGLShader::SetFloatArray(uint32_t handle, const float* values, uint32_t count)
{
    sUniform* uniform = Find(handle);
    if (!uniform || uniform->m_Components > 4)
        return false;
    return Store(handle, true, 0, values, count);
}

bool cGLShader::SetMatrix4(uint32_t handle, const matrix4& matrix)
{
    return Store(handle, true, 16, matrix.m, 16);
}

bool cGLShader::SetMatrix4Array(uint32_t handle, const matrix4* matrices, uint32_t count)
{
    if (!matrices || count == 0)
        return false;
    std::vector<float> values(size_t(count) * 16);
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(values.data() + size_t(i) * 16, matrices[i].m, 64);
    return Store(handle, true, 16, values.data(), count * 16);
}

uint32_t cGLShader::GetVariableSize(uint32_t handle)
{
    sUniform* uniform = Find(handle);
    return uniform ? uint32_t(uniform->m_Values.size() * 4) : 0;
}

void cGLShader::Upload()
{
    for (sUniform& uniform : m_Uniforms)
    {
        if (!uniform.m_Dirty)
            continue;
        uniform.m_Dirty = false;
        const GLsizei n = GLsizei(uniform.m_Elements);
        const auto* f = reinterpret_cast<const GLfloat*>(uniform.m_Values.data());
        const auto* i = reinterpret_cast<const GLint*>(uniform.m_Values.data());
        switch (uniform.m_Type)
        {
        case GL_FLOAT:
            OX_GL(glUniform1fv, uniform.m_Location, n, f);
            break;
        case GL_FLOAT_VEC2:
            OX_GL(glUniform2fv, uniform.m_Location, n, f);
            break;
        case GL_FLOAT_VEC3:
            OX_GL(glUniform3fv, uniform.m_Location, n, f);
            break;
        case GL_FLOAT_VEC4:
            OX_GL(glUniform4fv, uniform.m_Location, n, f);
            break;
        case GL_FLOAT_MAT3:
            OX_GL(glUniformMatrix3fv, uniform.m_Location, n, GL_FALSE, f);
            break;
        case GL_FLOAT_MAT4:
            // Untransposed: GLSL's M * v is then the engine's row-vector product.
            OX_GL(glUniformMatrix4fv, uniform.m_Location, n, GL_FALSE, f);
            break;
        case GL_INT:
            OX_GL(glUniform1iv, uniform.m_Location, n, i);
            break;
        }
    }
}
} // namespace ox
