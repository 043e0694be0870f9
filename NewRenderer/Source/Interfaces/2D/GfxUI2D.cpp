#include "Interfaces/2D/GfxUI2D.h"

#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxOwner.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererTypes.h"
#include "LowLevel/Texture.h"
#include "Utilities/Log.h"
#include "Utilities/Lz4.h"

#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
constexpr uint32_t kGuiVertexType = 21;
constexpr int kUsageDynamic = 3;

// The renderer's vertex of type 21.
struct SGuiVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(SGuiVertex) == 24, "the GUI vertex is the textured 2-D vertex");

// The library packs red in the low byte; the renderer wants ARGB.
uint32_t ToArgb(uint32_t abgr)
{
    return (abgr & 0xFF00FF00u) | ((abgr & 0xFFu) << 16) | ((abgr >> 16) & 0xFFu);
}

// A block of the low-level renderer's blob pool, given back on every way out.
class CBlob
{
public:
    CBlob(IRenderer& renderer, uint32_t size)
        : m_Renderer(renderer), m_Data(renderer.AllocBlob(int(size), 32))
    {
    }
    ~CBlob()
    {
        if (m_Data)
            m_Renderer.FreeBlob(m_Data);
    }
    CBlob(const CBlob&) = delete;
    CBlob& operator=(const CBlob&) = delete;
    void* Get() const { return m_Data; }

private:
    IRenderer& m_Renderer;
    void* m_Data;
};
} // namespace

// Makes the drawable's context current and puts the previous one back.
class CGfxUI2D::CContextScope
{
public:
    explicit CContextScope(ImGuiContext* context) : m_Previous(ImGui::GetCurrentContext())
    {
        ImGui::SetCurrentContext(context);
    }
    ~CContextScope() { ImGui::SetCurrentContext(m_Previous); }
    CContextScope(const CContextScope&) = delete;
    CContextScope& operator=(const CContextScope&) = delete;

private:
    ImGuiContext* m_Previous;
};

CGfxUI2D::CGfxUI2D()
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_FontAtlas = IM_NEW(ImFontAtlas)();
    m_Context = ImGui::CreateContext(m_FontAtlas);
    if (!m_Context)
    {
        ImGui::SetCurrentContext(previous);
        return;
    }
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.UserData = this;
    io.Fonts = m_FontAtlas;
    // Commands may address more than 65,536 vertices of a list through their
    // vertex offset; the copy adds it to the widened indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::SetCurrentContext(previous);
}

CGfxUI2D::~CGfxUI2D()
{
    if (m_Context)
    {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(m_Context);
        ImGui::DestroyContext(m_Context);
        ImGui::SetCurrentContext(previous == m_Context ? nullptr : previous);
    }
    IM_DELETE(m_FontAtlas);
    m_Records.clear();
}

std::shared_ptr<CGfxUI2D> CGfxUI2D::Create()
{
    std::shared_ptr<CGfxUI2D> drawable = std::make_shared<CGfxUI2D>();
    return drawable->m_Context ? drawable : nullptr;
}

void* CGfxUI2D::Register(std::unique_ptr<TextureRecord> record)
{
    IRenderer* renderer = CGfxRenderer::GetActiveRenderSystem();
    if (!renderer)
        return nullptr;
    record->m_Texture = record->MakeTexture(*renderer);
    if (!record->m_Texture)
        return nullptr;
    record->Compress(*renderer);
    m_Records.push_back(std::move(record));
    return m_Records.back().get();
}

void* CGfxUI2D::LoadTexture(const char* name, uint32_t length)
{
    if (!name || length == 0)
        return nullptr;
    auto record = std::make_unique<TextureRecord>();
    record->m_Kind = TextureRecord::KIND_FILE;
    record->Data.assign(name, name + length);
    record->Data.push_back(0);
    return Register(std::move(record));
}

void* CGfxUI2D::CreateTexture(const void* pixels, int32_t width, int32_t height, int format)
{
    if (!pixels || width <= 0 || height <= 0 || (format != FORMAT_RGBA32 && format != FORMAT_ALPHA8))
        return nullptr;
    auto record = std::make_unique<TextureRecord>();
    record->m_Kind = TextureRecord::KIND_PIXELS;
    record->m_InternalFormat = format == FORMAT_RGBA32 ? IF_A8R8G8B8 : IF_A8;
    record->m_Width = static_cast<uint32_t>(width);
    record->m_Height = static_cast<uint32_t>(height);
    const uint32_t size = CalculateDataSize(static_cast<eInternalFormat>(record->m_InternalFormat),
                                            record->m_Width, record->m_Height);
    if (size == 0)
        return nullptr;
    const uint8_t* bytes = static_cast<const uint8_t*>(pixels);
    record->Data.assign(bytes, bytes + size);
    return Register(std::move(record));
}

void CGfxUI2D::DestroyTexture(void* textureId)
{
    if (!textureId)
        return;
    const auto found = std::find_if(m_Records.begin(), m_Records.end(),
                                    [textureId](const auto& record) { return record.get() == textureId; });
    if (found != m_Records.end())
        m_Records.erase(found);
}

std::shared_ptr<cTexture> CGfxUI2D::TextureRecord::MakeTexture(IRenderer& renderer) const
{
    if (m_Kind == KIND_FILE)
        return renderer.LoadTexture(reinterpret_cast<const char*>(Data.data()));
    if (m_Kind != KIND_PIXELS && m_Kind != KIND_COMPRESSED)
        return nullptr;
    const uint32_t size =
        CalculateDataSize(static_cast<eInternalFormat>(m_InternalFormat), m_Width, m_Height);
    CBlob block(renderer, size);
    if (!block.Get() || GetData(block.Get(), size) < 0)
        return nullptr;
    sTextureDesc desc;
    desc.m_Data = block.Get();
    desc.m_DataSize = size;
    desc.m_InternalFormat = m_InternalFormat;
    desc.m_Usage = 2;
    desc.m_Width = m_Width;
    desc.m_Height = m_Height;
    return renderer.CreateTexture(desc);
}

int32_t CGfxUI2D::TextureRecord::GetData(void* target, uint32_t capacity) const
{
    const uint32_t size =
        CalculateDataSize(static_cast<eInternalFormat>(m_InternalFormat), m_Width, m_Height);
    if (capacity < size)
        return -1;
    if (m_Kind == KIND_COMPRESSED)
    {
        const int32_t consumed =
            Util::DecompressLZ4Block(Data.data(), target, static_cast<uint32_t>(Data.size()), size);
        if (consumed != static_cast<int32_t>(Data.size()))
            OX_ASSERT_HANDLER(__FILE__, __LINE__, "GetData", "decodedSize == Data.size()");
        return static_cast<int32_t>(size);
    }
    if (m_Kind == KIND_PIXELS && Data.size() >= size)
    {
        std::memcpy(target, Data.data(), size);
        return static_cast<int32_t>(size);
    }
    return -1;
}

void CGfxUI2D::TextureRecord::Compress(IRenderer& renderer)
{
    if (m_Kind != KIND_PIXELS)
        return;
    const uint32_t bound = Util::LZ4CompressBound(static_cast<uint32_t>(Data.size()));
    CBlob block(renderer, bound);
    if (!block.Get())
        return;
    const int32_t packed =
        Util::CompressLZ4Block(Data.data(), block.Get(), static_cast<uint32_t>(Data.size()), bound);
    if (packed <= 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(block.Get());
    Data.assign(bytes, bytes + packed);
    Data.shrink_to_fit();
    m_Kind = KIND_COMPRESSED;
}

void CGfxUI2D::ReleaseTextures()
{
    for (const auto& record : m_Records)
        record->m_Texture.reset();
}

void CGfxUI2D::RecreateTextures()
{
    IRenderer* renderer = CGfxRenderer::GetActiveRenderSystem();
    if (!renderer)
        return;
    for (const auto& record : m_Records)
        record->m_Texture = record->MakeTexture(*renderer);
}

void CGfxUI2D::BuildFontTexture()
{
    if (!m_FontAtlas->TexPixelsAlpha8)
    {
        m_FontAtlas->AddFontDefault();
        if (!ImGuiFreeType::BuildFontAtlas(m_FontAtlas, 0))
        {
            m_FontAtlas->FontBuilderIO = nullptr;
            m_FontAtlas->Build();
        }
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    m_FontAtlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (void* id = CreateTexture(pixels, width, height, FORMAT_RGBA32))
        m_FontAtlas->TexID = id;
}

bool CGfxUI2D::OnLoad()
{
    CContextScope scope(m_Context);
    BuildFontTexture();
    RecreateTextures();
    return true;
}

bool CGfxUI2D::OnUnload()
{
    CContextScope scope(m_Context);
    ReleaseTextures();
    if (m_FontAtlas->TexID)
    {
        DestroyTexture(m_FontAtlas->TexID);
        m_FontAtlas->TexID = nullptr;
    }
    m_VertexBuffer.reset();
    m_IndexBuffer.reset();
    return true;
}

void CGfxUI2D::OnReleaseBuffers()
{
    CContextScope scope(m_Context);
    ReleaseTextures();
    m_VertexBuffer.reset();
    m_IndexBuffer.reset();
}

void CGfxUI2D::OnRestoreBuffers()
{
    CContextScope scope(m_Context);
    RecreateTextures();
}

bool CGfxUI2D::PreRender(IRenderer&)
{
    if (!m_Context)
        return true;
    CContextScope scope(m_Context);
    // Each side only when the owner has it; otherwise the previous size stays.
    if (const std::shared_ptr<IGfxOwner> owner = GetOwner())
    {
        ImVec2& size = ImGui::GetIO().DisplaySize;
        owner->GetGfxFloat("Width", size.x);
        owner->GetGfxFloat("Height", size.y);
    }
    return true;
}

bool CGfxUI2D::Render(IRenderer& renderer)
{
    if (!m_Context)
        return true;
    CContextScope scope(m_Context);
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        return true;
    return RenderDrawData(renderer, ImGui::GetDrawData());
}

bool CGfxUI2D::FillBuffers(IRenderer& r, ImDrawData& data)
{
    const uint32_t vertices = static_cast<uint32_t>(data.TotalVtxCount);
    const uint32_t indices = static_cast<uint32_t>(data.TotalIdxCount);
    if (!m_VertexBuffer || m_VertexBuffer->GetVertexCount() < vertices)
    {
        m_VertexBuffer.reset();
        m_VertexBuffer = r.CreateVertexBuffer(static_cast<int>(kGuiVertexType), kUsageDynamic, int(vertices));
        if (!m_VertexBuffer)
            return false;
    }
    if (!m_IndexBuffer || m_IndexBuffer->GetIndexCount() < indices)
    {
        m_IndexBuffer.reset();
        m_IndexBuffer = r.CreateIndexBuffer(kUsageDynamic, int(indices), true);
        if (!m_IndexBuffer)
            return false;
    }
    auto* vertexOut = static_cast<SGuiVertex*>(m_VertexBuffer->Lock(0, vertices));
    uint32_t* indexOut = m_IndexBuffer->Lock32(0, indices);
    if (!vertexOut || !indexOut)
        return false;
    uint32_t base = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawVert& v : list.VtxBuffer)
            *vertexOut++ = {v.pos.x, v.pos.y, 0.0f, ToArgb(v.col), v.uv.x, v.uv.y};
        const ImDrawIdx* in = list.IdxBuffer.Data;
        for (int i = 0; i < list.IdxBuffer.Size; ++i)
            indexOut[i] = uint32_t{in[i]} + base;
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            if (cmd.VtxOffset != 0)
                for (uint32_t i = cmd.IdxOffset;
                     i < cmd.IdxOffset + cmd.ElemCount && i < uint32_t(list.IdxBuffer.Size); ++i)
                    indexOut[i] += cmd.VtxOffset;
        indexOut += list.IdxBuffer.Size;
        base += static_cast<uint32_t>(list.VtxBuffer.Size);
    }
    m_VertexBuffer->Flush();
    m_IndexBuffer->Flush();
    return true;
}

bool CGfxUI2D::RenderDrawData(IRenderer& r, ImDrawData* data)
{
    if (!data || !data->Valid)
        return false;
    if (data->TotalVtxCount <= 0 || data->TotalIdxCount <= 0)
        return true;
    if (!FillBuffers(r, *data))
        return false;

    const recti scissor = r.GetScissorRect();
    const bool scissorOn = r.IsScissorRectEnabled(), zbuffer = r.IsZBufferEnabled();
    const bool alphaTest = r.IsAlphaTestEnabled();
    const int alphaFunc = r.GetAlphaTestFunc();
    const float alphaRef = r.GetAlphaTestRef();
    const int wrapU = r.GetTextureWrapU(0), wrapV = r.GetTextureWrapV(0);
    const int src = r.GetSrcBlend(), dst = r.GetDstBlend(), op = r.GetBlendOp();
    const int colorArg0 = r.GetColorArg(0, 0), colorArg1 = r.GetColorArg(0, 1);
    const int alphaArg0 = r.GetAlphaArg(0, 0), alphaArg1 = r.GetAlphaArg(0, 1);
    const int colorOp = r.GetColorOp(0), alphaOp = r.GetAlphaOp(0);

    r.SetDrawMode(2);
    r.SetCullMode(2);
    r.EnableZBuffer(false);
    r.EnableAlphaBlend(true);
    r.SetSrcBlend(4);
    r.SetDstBlend(5);
    r.SetColorArg(0, 0, static_cast<int>(eStageArg::TEXTURE));
    r.SetColorArg(0, 1, static_cast<int>(eStageArg::DIFFUSE));
    r.SetColorOp(0, static_cast<int>(eColorOp::MODULATE));
    r.SetAlphaArg(0, 0, static_cast<int>(eStageArg::TEXTURE));
    r.SetAlphaArg(0, 1, static_cast<int>(eStageArg::DIFFUSE));
    r.SetAlphaOp(0, static_cast<int>(eAlphaOp::MODULATE));
    r.SetTextMagFilter(0, 2);
    r.SetTextMinFilter(0, 2);
    r.EnableScissorRect(true);
    const matrix4 w = GetWorldTransform();
    r.SetWorldMatrix(w);
    r.SetVertexBuffer(m_VertexBuffer);
    r.SetIndexBuffer(m_IndexBuffer);

    const float* m = w.m;
    const auto project = [m](float x, float y, float& outX, float& outY)
    {
        const float d = m[3] * x + m[7] * y + m[15];
        outX = (m[0] * x + m[4] * y + m[12]) / d;
        outY = (m[1] * x + m[5] * y + m[13]) / d;
    };
    int vertexBase = 0, indexBase = 0;
    for (int n = 0; n < data->CmdListsCount; ++n)
    {
        const ImDrawList& list = *data->CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer)
        {
            const auto* record = static_cast<const TextureRecord*>(cmd.TextureId);
            const auto found = std::find_if(m_Records.begin(), m_Records.end(),
                                            [record](const auto& own) { return own.get() == record; });
            r.SetTexture(0, found != m_Records.end() ? (*found)->m_Texture : nullptr);
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            project(cmd.ClipRect.x, cmd.ClipRect.y, x1, y1);
            project(cmd.ClipRect.z, cmd.ClipRect.w, x2, y2);
            r.SetScissorRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                             static_cast<int>(y2 - y1));
            r.RenderIndexed(kPrimitiveTriangleList, vertexBase, list.VtxBuffer.Size,
                            indexBase + static_cast<int>(cmd.IdxOffset), static_cast<int>(cmd.ElemCount / 3));
        }
        vertexBase += list.VtxBuffer.Size;
        indexBase += list.IdxBuffer.Size;
    }

    r.SetScissorRect(scissor);
    r.EnableZBuffer(zbuffer);
    r.EnableAlphaTest(alphaTest);
    r.SetAlphaTestFunc(alphaFunc);
    r.SetAlphaTestRef(alphaRef);
    r.SetTextureWrapU(0, wrapU);
    r.SetTextureWrapV(0, wrapV);
    r.SetSrcBlend(src);
    r.SetDstBlend(dst);
    r.SetBlendOp(op);
    r.SetColorArg(0, 0, colorArg0);
    r.SetColorArg(0, 1, colorArg1);
    r.SetAlphaArg(0, 0, alphaArg0);
    r.SetAlphaArg(0, 1, alphaArg1);
    r.SetColorOp(0, colorOp);
    r.SetAlphaOp(0, alphaOp);
    r.EnableStage(1, false);
    r.SetTexture(1, nullptr);
    r.EnableScissorRect(scissorOn);
    return true;
}
} // namespace ox
