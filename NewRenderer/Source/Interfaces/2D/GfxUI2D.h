#pragma once

// Draws the developer GUI: every command list goes into one vertex and one
// index buffer of the drawable's own, every draw command is one indexed draw
// with its texture and a scissor rectangle from its clip rectangle. Textures
// made from pixels keep an LZ4 copy to be made again after a device loss.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxUI2D.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ImFontAtlas;
struct ImDrawData;

namespace ox
{
class cVertexBuffer;
class cIndexBuffer;
class cTexture;

class CGfxUI2D final : public CGfxObject2D, public IGfxUI2D
{
public:
    struct TextureRecord
    {
        static constexpr uint32_t KIND_FILE = 1;
        static constexpr uint32_t KIND_PIXELS = 2;
        static constexpr uint32_t KIND_COMPRESSED = 3;

        std::shared_ptr<cTexture> m_Texture;
        uint32_t m_Kind = 0;
        std::vector<uint8_t> Data;
        uint32_t m_InternalFormat = 17;
        uint32_t m_Width = 0;
        uint32_t m_Height = 0;

        std::shared_ptr<cTexture> MakeTexture(IRenderer& renderer) const;
        // Writes the pixels into target; the byte count, or -1.
        int32_t GetData(void* target, uint32_t capacity) const;
        void Compress(IRenderer& renderer);
    };

    CGfxUI2D();
    ~CGfxUI2D() override;

    // Empty when the GUI library gave no context.
    static std::shared_ptr<CGfxUI2D> Create();

    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)
    OX_GFX_NOT_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_NOT_KIND(AsCustom2D, CGfxCustom2D)
    OX_GFX_NOT_KIND(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_NOT_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
    OX_GFX_NOT_KIND(AsChart2D, CGfxChart2D)
    OX_GFX_ANSWER_KIND(AsUI2D, CGfxUI2D)
    OX_GFX_NOT_KIND(AsMeshBase, CGfxMeshBase)
    OX_GFX_NOT_KIND(AsCustomMesh, CGfxCustomMesh)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    ImGuiContext* GetContext() override { return m_Context; }
    ImGuiContext* GetContext() const override { return m_Context; }
    void* LoadTexture(const char* name, uint32_t length) override;
    void* CreateTexture(const void* pixels, int32_t width, int32_t height, int format) override;
    void DestroyTexture(void* textureId) override;

    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;
    bool IsRenderable() const override { return CGfxObject::IsRenderable(); }

    // Draws the given draw data with the context current (Render passes the
    // GUI's last).
    bool RenderDrawData(IRenderer& renderer, ImDrawData* data);
    const std::vector<std::unique_ptr<TextureRecord>>& GetTextureRecords() const { return m_Records; }
    const std::shared_ptr<cVertexBuffer>& GetVertexBuffer() const { return m_VertexBuffer; }
    const std::shared_ptr<cIndexBuffer>& GetIndexBuffer() const { return m_IndexBuffer; }

protected:
    bool _SetColor(const color& value) override { return CGfxObject2D::_SetColor(value); }
    void _Update(float) override {}
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override { return true; }

private:
    class CContextScope;
    void BuildFontTexture();
    void ReleaseTextures();
    void RecreateTextures();
    void* Register(std::unique_ptr<TextureRecord> record);
    bool FillBuffers(IRenderer& renderer, ImDrawData& data);

    ImGuiContext* m_Context = nullptr;
    ImFontAtlas* m_FontAtlas = nullptr;
    std::shared_ptr<cVertexBuffer> m_VertexBuffer;
    std::shared_ptr<cIndexBuffer> m_IndexBuffer;
    std::vector<std::unique_ptr<TextureRecord>> m_Records;
};
} // namespace ox
