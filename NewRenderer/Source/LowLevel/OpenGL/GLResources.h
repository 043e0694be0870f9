#pragma once

// The OpenGL forms of the low-level resources. GL object names are kept as
// plain integers so that this header needs no GL header.

#include "LowLevel/Buffers.h"
#include "LowLevel/OpenGL/GLShaderStage.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Shader.h"
#include "LowLevel/ShadowBuffer.h"
#include "LowLevel/Texture.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace ox
{
class cGLTexture final : public cTexture
{
public:
    ~cGLTexture() override;

    void Free() override;
    void* Lock(uint16_t* pitch) override;
    bool Unlock() override;
    using cTexture::Load;
    bool Load(TextureLoader& loader) override;
    // A colour texture of a render target: GL_RGBA8, one level, unmanaged.
    bool CreateRenderTarget(uint32_t width, uint32_t height);
    // The depth and stencil texture of a render target (GL_DEPTH24_STENCIL8).
    bool CreateDepthStencil(uint32_t width, uint32_t height);
    // Replaces the pixels of a 32-bit texture (rows of width x 4 bytes, B, G, R, A).
    bool UpdateData(const void* pixels, uint32_t width, uint32_t height);

    uint32_t GetGLName() const { return m_Name; }
    // Sets the sampling of this texture object, bound to the stage, when it
    // differs from what it has (no GL call otherwise).
    void ApplySampling(int stage, int wrapU, int wrapV, int minFilter, int magFilter);

    // Pixels on their way to GL (made on any thread, sent on the render thread).
    struct sUpload
    {
        uint32_t m_Internal = 0;
        uint32_t m_Width = 0;
        uint32_t m_Height = 0;
        uint32_t m_RowLength = 0; // pixels per source row; 0 tight
        bool m_Compressed = false;
        bool m_Red = false;
        bool m_SubImage = false; // replaces the pixels of the existing texture
        std::vector<uint8_t> m_Bytes;
    };

private:
    // One level of a colour (GL_RGBA8) or depth and stencil texture.
    bool CreateTargetTexture(uint32_t width, uint32_t height, bool depth);
    // Sends an upload to GL (render thread only).
    void Send(const sUpload& upload);
    // Queues or runs an upload for this texture.
    void Submit(sUpload upload);

    uint32_t m_Name = 0;
    int m_Sampling[4] = {-1, -1, -1, -1};
    std::vector<uint8_t> m_Staging; // the pixels of a lock in progress
    bool m_Locked = false;
};

class cGLRenderTarget : public cRenderTarget
{
public:
    bool IsManaged() override { return false; }
    std::shared_ptr<cTexture> GetColorTexture() override { return {}; }
    bool SetUseBackup(bool) override { return false; }
    // The framebuffer to draw into (0 for a window).
    virtual uint32_t GetFramebuffer() const { return 0; }
    // True when rows run top-down in GL memory (render textures).
    virtual bool IsTopDown() const { return false; }
    // True when the target has no alpha (X8R8G8B8): alpha writes are masked
    // and it reads as 1.
    virtual bool IsOpaque() const { return false; }
};

class cGLRenderWindow final : public cGLRenderTarget
{
public:
    cGLRenderWindow(SDL_Window* window, bool isDefault) : m_Window(window), m_Default(isDefault) {}

    void Free() override {}
    int GetType() override { return RRT_RENDER_WINDOW; }
    bool Resize(uint32_t width, uint32_t height) override;
    bool ReadPixels(void* buffer, uint32_t size) override;
    bool BeginTargetScene() override;
    bool EndTargetScene() override { return true; }
    bool FlipBuffer() override;
    // Takes the drawable size of the window.
    bool Create();
    SDL_Window* GetWindow() const { return m_Window; }

private:
    SDL_Window* m_Window = nullptr;
    bool m_Default = false;
};

class cGLRenderTexture final : public cGLRenderTarget
{
public:
    ~cGLRenderTexture() override;

    void Free() override;
    int GetType() override { return RRT_RENDER_TEXTURE; }
    std::shared_ptr<cTexture> GetColorTexture() override;
    std::shared_ptr<cTexture> GetDepthTexture() override { return m_DepthTexture; }
    bool Resize(uint32_t width, uint32_t height) override;
    bool ReadPixels(void* buffer, uint32_t size) override;
    bool SetUseBackup(bool useBackup) override;
    bool BeginTargetScene() override { return m_Framebuffer != 0; }
    bool EndTargetScene() override;
    bool FlipBuffer() override { return true; }
    uint32_t GetFramebuffer() const override { return m_Framebuffer; }
    bool IsTopDown() const override { return true; }
    bool IsOpaque() const override { return m_Opaque; }

    // depth is empty when the renderer uses no depth buffer.
    bool Create(uint32_t width, uint32_t height, std::shared_ptr<cGLTexture> color,
                std::shared_ptr<cGLTexture> depth);
    bool Recreate();
    // Copies the image into the backup with opaque alpha.
    bool CopyToBackup();

private:
    // Reads the image as B, G, R, A rows, top row first.
    bool ReadImage(std::vector<uint8_t>& pixels);
    void ClearToOpaqueBlack();
    // Recreate now on the render thread, else queued for the next BeginScene.
    bool Build();

    std::shared_ptr<cGLTexture> m_ColorTexture;
    std::shared_ptr<cGLTexture> m_DepthTexture;
    std::shared_ptr<cGLTexture> m_Backup;
    bool m_UseBackup = false;
    bool m_Opaque = true; // made while the front end's alpha flag was clear
    uint32_t m_Framebuffer = 0;
};

class cGLVertexDef final : public cVertexDef
{
public:
    explicit cGLVertexDef(uint32_t vertexType) : cVertexDef(vertexType) {}
    // Points the attribute locations at the bound array buffer.
    bool Apply() override;
};

class cGLVertexBuffer final : public cVertexBuffer
{
public:
    ~cGLVertexBuffer() override;

    bool Create(std::shared_ptr<cVertexDef> definition, int count);
    void Free() override;
    void* Lock(uint32_t firstVertex, uint32_t vertexCount) override;
    bool Write(uint32_t firstVertex, uint32_t vertexCount, const void* data) override;
    std::shared_ptr<cVertexDef> GetVertexDef() override { return m_Definition; }
    // Sends the dirty ranges of the system copy.
    bool CommitData();
    uint32_t GetGLName() const { return m_Name; }
    void SetGLName(uint32_t name) { m_Name = name; }

private:
    uint32_t m_Name = 0;
    std::shared_ptr<cVertexDef> m_Definition;
    sShadowBuffer m_Shadow;
};

class cGLIndexBuffer final : public cIndexBuffer
{
public:
    ~cGLIndexBuffer() override;

    bool Create(int count, bool is32Bit);
    void Free() override;
    uint16_t* Lock16(uint32_t first, uint32_t count) override;
    uint32_t* Lock32(uint32_t first, uint32_t count) override;
    bool Write16(uint32_t first, uint32_t count, const uint16_t* data) override;
    bool Write32(uint32_t first, uint32_t count, const uint32_t* data) override;
    bool CommitData();
    uint32_t GetGLName() const { return m_Name; }
    void SetGLName(uint32_t name) { m_Name = name; }

private:
    uint8_t* Range(uint32_t width, uint32_t first, uint32_t count);

    uint32_t m_Name = 0;
    sShadowBuffer m_Shadow;
};

// The two stages hold a cGLShaderStage, which compiles them from text or a
// file and writes or reads their cache record.
class cGLVertexShader final : public cVertexShader
{
public:
    ~cGLVertexShader() override { Free(); }
    void Free() override { m_Stage.Free(); }
    cGLShaderStage& GetStage() { return m_Stage; }
    uint32_t GetGLName() const { return m_Stage.GetGLName(); }

private:
    cGLShaderStage m_Stage{true};
};

class cGLPixelShader final : public cPixelShader
{
public:
    ~cGLPixelShader() override { Free(); }
    void Free() override { m_Stage.Free(); }
    cGLShaderStage& GetStage() { return m_Stage; }
    uint32_t GetGLName() const { return m_Stage.GetGLName(); }

private:
    cGLShaderStage m_Stage{false};
};

// A linked program. Handles are the index + 1 of the program's active uniforms;
// values are cached and sent by Upload when they changed.
class cGLShader final : public cShader
{
public:
    ~cGLShader() override { Free(); }

    // Links the pair and lists its uniforms; samplers "Texture%d" take unit %d.
    bool Link(std::shared_ptr<cGLVertexShader> vertex, std::shared_ptr<cGLPixelShader> pixel);
    void Free() override;
    uint32_t GetVariableHandle(const char* name) override;
    bool SetInt(uint32_t handle, int value) override;
    bool SetIntArray(uint32_t handle, const int* values, uint32_t count) override;
    bool SetFloat(uint32_t handle, float value) override;
    bool SetFloatArray(uint32_t handle, const float* values, uint32_t count) override;
    bool SetMatrix4(uint32_t handle, const matrix4& matrix) override;
    bool SetMatrix4Array(uint32_t handle, const matrix4* matrices, uint32_t count) override;
    uint32_t GetVariableSize(uint32_t handle) override;

    uint32_t GetProgram() const { return m_Program; }
    // Sends the changed values; the program must be bound.
    void Upload();

private:
    struct sUniform
    {
        std::string m_Name;
        int m_Location = -1;
        uint32_t m_Type = 0;
        uint32_t m_Components = 1; // per element
        uint32_t m_Elements = 1;
        bool m_IsFloat = true;
        bool m_Dirty = false;
        std::vector<uint32_t> m_Values; // 32-bit words, floats or ints
    };
    sUniform* Find(uint32_t handle);
    bool Store(uint32_t handle, bool isFloat, uint32_t components, const void* values, uint32_t words,
               uint32_t offset = 0);

    uint32_t m_Program = 0;
    std::shared_ptr<cGLVertexShader> m_Vertex;
    std::shared_ptr<cGLPixelShader> m_Pixel;
    std::vector<sUniform> m_Uniforms;
};
} // namespace ox
