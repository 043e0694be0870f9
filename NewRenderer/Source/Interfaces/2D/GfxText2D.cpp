#include "Interfaces/2D/GfxText2D.h"

#include "Helpers/IndexedMesh.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxFont.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererTypes.h"
#include "LowLevel/Texture.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <cmath>

namespace ox
{
namespace
{
constexpr int kQuadStep = 20;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMaxShortIndexVertex = 65536;

color Unpack(uint32_t packed)
{
    const auto channel = [packed](int shift)
    { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

// Walks the colour runs one character at a time: characters before the first
// run's start take the default run, and the cursor moves by at most one run
// per character.
class CRunCursor
{
public:
    explicit CRunCursor(const std::vector<SGfxColorRun>& runs) : m_Runs(runs)
    {
        if (!runs.empty() && runs[0].m_Start == 0)
        {
            m_Current = &runs[0];
            m_NextIndex = 1;
        }
    }
    const SGfxColorRun& Current() const { return *m_Current; }
    void Advance()
    {
        ++m_Counter;
        const SGfxColorRun& next = Next();
        if (m_Counter >= next.m_Start && m_NextIndex < m_Runs.size())
        {
            m_Current = &m_Runs[m_NextIndex];
            ++m_NextIndex;
        }
    }

private:
    const SGfxColorRun& Next() const
    {
        return m_NextIndex < m_Runs.size() ? m_Runs[m_NextIndex] : s_Sentinel;
    }

    static constexpr SGfxColorRun s_Default{0, kWhite, 0};
    static constexpr SGfxColorRun s_Sentinel{0x7FFFFFFFu, kWhite, 0};
    const std::vector<SGfxColorRun>& m_Runs;
    const SGfxColorRun* m_Current = &s_Default;
    size_t m_NextIndex = 0;
    uint32_t m_Counter = 0;
};

// round(x): halves (within 0.4..0.6 of the integer part) go towards zero's
// integer part, the rest to the nearest.
float SnapRound(float x)
{
    const float r = std::trunc(x);
    const float fraction = x - r;
    if (fraction > 0.4f && fraction < 0.6f)
        return r;
    return std::trunc(x + 0.5f);
}
} // namespace

int CountUtf8Characters(const char* begin, const char* end)
{
    int count = 0;
    while (begin < end)
    {
        const auto lead = static_cast<unsigned char>(*begin);
        const ptrdiff_t length = lead < 0x80             ? 1
                                 : (lead & 0xE0) == 0xC0 ? 2
                                 : (lead & 0xF0) == 0xE0 ? 3
                                 : (lead & 0xF8) == 0xF0 ? 4
                                                         : 1;
        begin += std::min(length, end - begin);
        ++count;
    }
    return count;
}

bool CGfxText2D::SetText(const std::string& text)
{
    if (text != m_Text)
    {
        m_Text = text;
        m_LayoutDirty = true;
        MarkBuffersDirty();
    }
    return true;
}

bool CGfxText2D::SetFontName(const std::string& name)
{
    if (name == m_FontName && m_Font)
        return true;
    m_FontName = name;
    m_Font.reset();
    m_FontCapture.reset();
    if (IsLoaded())
        AttachFont();
    m_LayoutDirty = true;
    MarkBuffersDirty();
    return true;
}

bool CGfxText2D::SetOutlineColor(const color& value)
{
    if (!(value == m_OutlineColor))
    {
        m_OutlineColor = value;
        MarkBuffersDirty();
    }
    return true;
}

bool CGfxText2D::_SetColor(const color& value)
{
    if (!(value == GetColor()))
    {
        CGfxObject2D::_SetColor(value);
        MarkBuffersDirty();
    }
    return true;
}

void CGfxText2D::MarkBuffersDirty()
{
    m_VertexBinding.MarkDirty();
    m_IndexBinding.MarkDirty();
}

std::shared_ptr<CGfxFont> CGfxText2D::FindFont() const
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetFontResource(m_FontName) : nullptr;
}

void CGfxText2D::AttachFont()
{
    if (!m_Font)
        m_Font = FindFont();
    m_FontCapture = m_Font ? m_Font->Capture() : nullptr;
}

std::shared_ptr<IGfxFont> CGfxText2D::GetFont() const
{
    if (m_Font)
        return m_Font;
    return FindFont();
}

float CGfxText2D::GetFontHeight() const
{
    const std::shared_ptr<IGfxFont> font = GetFont();
    return font ? font->GetAscender() - font->GetDescender() : 0.0f;
}

float CGfxText2D::GetFontAscender() const
{
    const std::shared_ptr<IGfxFont> font = GetFont();
    return font ? font->GetAscender() - font->GetBaselineOffset() : 0.0f;
}

float CGfxText2D::GetFontDescender() const
{
    const std::shared_ptr<IGfxFont> font = GetFont();
    return font ? font->GetBaselineOffset() + font->GetDescender() : 0.0f;
}

float CGfxText2D::GetFontLineHeight() const
{
    const std::shared_ptr<IGfxFont> font = GetFont();
    return font ? font->GetLineHeight() : 0.0f;
}

void CGfxText2D::Measure()
{
    const std::shared_ptr<CGfxFont> font = m_Font ? m_Font : FindFont();
    if (!font)
        return;
    m_TextWidth = font->MeasureText(m_Text, &m_TextTop, &m_TextBottom);
    m_LayoutDirty = false;
}

float CGfxText2D::GetTextWidth()
{
    if (m_LayoutDirty)
        Measure();
    return m_TextWidth;
}

float CGfxText2D::GetTextTop()
{
    if (m_LayoutDirty)
        Measure();
    return m_TextTop;
}

float CGfxText2D::GetTextBottom()
{
    if (m_LayoutDirty)
        Measure();
    return m_TextBottom;
}

float CGfxText2D::GetTextHeight()
{
    if (m_LayoutDirty)
        Measure();
    return m_TextTop - m_TextBottom;
}

bool CGfxText2D::SetPixelSnap(bool snap)
{
    m_PixelSnap = snap;
    return true;
}

bool CGfxText2D::SetHorizontalAlign(int align)
{
    m_HorizontalAlign = align;
    return true;
}

bool CGfxText2D::SetVerticalAlign(int align)
{
    m_VerticalAlign = align;
    return true;
}

bool CGfxText2D::OnLoad()
{
    if (CGfxRenderer::GetInstance())
        AttachFont();
    MarkBuffersDirty();
    m_LayoutDirty = true;
    return true;
}

bool CGfxText2D::OnUnload()
{
    m_FontCapture.reset();
    m_IndexBinding.Release();
    m_VertexBinding.Release();
    return true;
}

void CGfxText2D::OnReleaseBuffers()
{
    m_IndexBinding.Release();
    m_VertexBinding.Release();
    MarkBuffersDirty();
}

void CGfxText2D::OnRestoreBuffers()
{
    if (IsLoaded())
        UpdateVBIB();
}

bool CGfxText2D::OnForceReloadVB()
{
    OnUnload();
    OnLoad();
    return true;
}

bool CGfxText2D::PreRender(IRenderer&)
{
    if (!m_Text.empty() && m_Font && m_Font->GetTextureGeneration() != m_FontRevision)
    {
        m_FontRevision = m_Font->GetTextureGeneration();
        m_VertexBinding.MarkDirty();
    }
    if (m_VertexBinding.IsDirty() || m_IndexBinding.IsDirty())
        UpdateVBIB();
    return true;
}

int CGfxText2D::GetQuadCapacity() const
{
    const std::shared_ptr<IGfxFont> font = GetFont();
    if (!font)
        return 0;
    const int characters = CountUtf8Characters(m_Text.data(), m_Text.data() + m_Text.size());
    const int quads = characters * (font->HasShadow() ? 2 : 1);
    return (quads + kQuadStep - 1) / kQuadStep * kQuadStep;
}

matrix4 CGfxText2D::GetDrawTransform() const
{
    matrix4 m = GetWorldTransform();
    const std::shared_ptr<IGfxFont> font = GetFont();
    if (!font)
        return m;
    const float generated = font->GetGenSize();
    if (font->GetSize() != generated && generated != 0.0f)
    {
        const float s = font->GetSize() / generated;
        m = CreateScale(s, s, 1.0f) * m;
    }
    IRenderer* lowLevel = CGfxRenderer::GetActiveRenderSystem();
    if (!m_PixelSnap || !lowLevel)
        return m;
    const matrix4 product = lowLevel->GetViewMatrix() * m;
    const float* p = product.m;
    const float g = generated;
    const float h = std::max(0.5f, 0.05f * g);
    const float xp = g * p[0] + g * p[4];
    const float yp = g * p[1] + g * p[5];
    if ((g - std::fabs(xp)) * (g - std::fabs(xp)) + (g - std::fabs(yp)) * (g - std::fabs(yp)) > h * h)
        return m;
    // Rows of the snapped 2x2 for the four orientations.
    float r[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    if (xp >= 0.0f && yp < 0.0f)
        std::copy_n(std::initializer_list<float>{0.0f, -1.0f, 1.0f, 0.0f}.begin(), 4, r);
    else if (xp < 0.0f && yp >= 0.0f)
        std::copy_n(std::initializer_list<float>{0.0f, 1.0f, -1.0f, 0.0f}.begin(), 4, r);
    else if (xp < 0.0f && yp < 0.0f)
        std::copy_n(std::initializer_list<float>{-1.0f, 0.0f, 0.0f, -1.0f}.begin(), 4, r);
    const auto factor = [](int align) { return align == 0 ? 0.0f : align == 1 ? 0.5f : 1.0f; };
    const float ax = const_cast<CGfxText2D*>(this)->GetTextWidth() * factor(m_HorizontalAlign);
    const float ay = GetFontHeight() * factor(m_VerticalAlign);
    const float* q = m.m;
    const float Ax = ax * q[0] + ay * q[4], Ay = ax * q[1] + ay * q[5];
    const float Bx = ax * r[0] + ay * r[2], By = ax * r[1] + ay * r[3];
    matrix4 snapped = CreateScale(1.0f, 1.0f, 1.0f);
    snapped.m[0] = r[0];
    snapped.m[1] = r[1];
    snapped.m[4] = r[2];
    snapped.m[5] = r[3];
    snapped.m[12] = SnapRound(q[12] + Ax - Bx);
    snapped.m[13] = SnapRound(q[13] + Ay - By);
    snapped.m[14] = 0.0f;
    return snapped;
}

bool CGfxText2D::UpdateVBIB()
{
    const char* function = "CGfxText2D::UpdateVBIB";
    const std::shared_ptr<CGfxFont> font = m_Font ? m_Font : FindFont();
    if (!font)
        return false;
    const int quads = GetQuadCapacity();
    const bool clipping = IsClippingEnabled();
    const int vbRequired = quads * (clipping ? 6 : 4);
    const int ibRequired = quads * (clipping ? 12 : 6);
    // Nothing to draw (no glyphs to place) needs no buffers: that is not a
    // failure, whether or not a buffer was held before.
    if (vbRequired == 0)
    {
        m_VertexBinding.Release();
        return true;
    }
    const int vbCount = m_VertexBinding.IsValid() ? m_VertexBinding.GetCount() : 0;
    if (vbCount != vbRequired)
    {
        m_VertexBinding.Release();
        m_VertexBinding.Create(kGfxVertex2DType, vbRequired);
    }
    if (!m_VertexBinding.IsValid())
    {
        OX_LOG_ERROR(function, 0, "Faile to create VB for Text2D!");
        return false;
    }

    static IndexedMesh mesh; // reused (main thread only)
    mesh.m_Vertexes.clear();
    mesh.m_Indexes.clear();
    mesh.m_RangeIndexCounts.clear();
    mesh.m_Vertexes.reserve(static_cast<size_t>(vbRequired));
    mesh.m_IndexBase = static_cast<uint32_t>(m_VertexBinding.GetStart());

    static const std::vector<SGfxColorRun> noRuns;
    CRunCursor cursor(m_ColorRuns ? m_ColorRuns->m_Runs : noRuns);
    const bool shadow = font->HasShadow();
    const bool outlinePass = shadow && font->GetOutlineSize() > 0.0f;
    const color drawColor = GetColor();
    uint32_t lastRunColor = kWhite;
    bool lastRunFlag = false;
    uint32_t glyphColor = PackColor(drawColor);
    uint32_t packedShadow = font->GetShadowColorArgb(drawColor);
    const vec2 shadowOffset = font->GetShadowOffset();
    const float baseline = font->GetRawAscender() - font->GetBaselineOffset();
    const float spacing = font->GetCharacterWidthOffset();
    float pen = 0.0f;
    std::vector<uint16_t> pages;

    const auto addQuad =
        [&](float x0, float y0, float x1, float y1, uint32_t packed, const CharacterMetric& glyph)
    {
        const float* uv = glyph.uv; // top-left, top-right, bottom-right, bottom-left
        mesh.m_Vertexes.push_back({x0, y0, 0.0f, packed, uv[0], uv[1]});
        mesh.m_Vertexes.push_back({x1, y0, 0.0f, packed, uv[2], uv[3]});
        mesh.m_Vertexes.push_back({x0, y1, 0.0f, packed, uv[6], uv[7]});
        mesh.m_Vertexes.push_back({x1, y1, 0.0f, packed, uv[4], uv[5]});
    };
    const char* text = m_Text.data();
    const char* end = text + m_Text.size();
    while (text < end)
    {
        char32_t character = Util::Utf8Decode(text, end);
        if (character == 0xA0)
            character = U' ';
        const CharacterMetric& glyph = font->GetCharacter(static_cast<uint32_t>(character));
        const SGfxColorRun& run = cursor.Current();
        const bool flag = (run.m_Flags & 1) != 0 || (font->GetCharacterFlags(glyph) & 4) != 0;
        if (run.m_Color != lastRunColor || flag != lastRunFlag)
        {
            lastRunColor = run.m_Color;
            lastRunFlag = flag;
            color value = Unpack(run.m_Color);
            if (!flag)
                value = {drawColor.r * value.r, drawColor.g * value.g, drawColor.b * value.b,
                         drawColor.a * value.a};
            glyphColor = PackColor(value);
            packedShadow = font->GetShadowColorArgb(value);
        }
        const float x0 = pen + static_cast<float>(glyph.left);
        const float x1 = x0 + static_cast<float>(glyph.width);
        const float y0 = std::trunc(baseline) - static_cast<float>(glyph.top);
        const float y1 = y0 + static_cast<float>(glyph.height);
        pen += static_cast<float>(glyph.advance) + spacing;
        if (shadow)
            addQuad(x0 + shadowOffset.x, y0 + shadowOffset.y, x1 + shadowOffset.x, y1 + shadowOffset.y,
                    packedShadow, glyph);
        addQuad(x0, y0, x1, y1, glyphColor, glyph);
        pages.push_back(glyph.layout);
        cursor.Advance();
    }

    // Indices, grouped by page; 32-bit once the binding reaches past what 16
    // bits address.
    const bool wide = static_cast<uint32_t>(m_VertexBinding.GetStart()) +
                          static_cast<uint32_t>(m_VertexBinding.GetCount()) >
                      kMaxShortIndexVertex;
    if (m_IndexBinding.IsValid() && (m_IndexBinding.GetCount() != ibRequired || wide != m_WideIndices))
        m_IndexBinding.Release();
    if (!m_IndexBinding.IsValid())
    {
        if (ibRequired == 0)
            return true;
        m_IndexBinding.Create(ibRequired, wide);
        m_WideIndices = wide;
    }
    if (!m_IndexBinding.IsValid())
    {
        OX_LOG_ERROR(function, 0, "Failed to create IB for Text2D!");
        return false;
    }
    m_DrawRanges.clear();
    const auto addQuadIndices = [&](uint32_t quad)
    {
        const uint32_t first = mesh.m_IndexBase + quad * 4;
        for (uint32_t local : {0u, 1u, 2u, 1u, 3u, 2u})
            mesh.m_Indexes.push_back(first + local);
    };
    const int pageCount = font->GetTexturePageCount();
    const auto buildPass = [&](bool shadowPass)
    {
        // The page after the last holds the box drawn for missing characters.
        for (int page = 0; page <= pageCount; ++page)
        {
            const int32_t firstIndex = static_cast<int32_t>(mesh.m_Indexes.size());
            int characters = 0;
            for (size_t c = 0; c < pages.size(); ++c)
            {
                if (pages[c] != page)
                    continue;
                ++characters;
                const uint32_t q = static_cast<uint32_t>(shadow ? 2 * c : c);
                if (shadowPass || !shadow)
                    addQuadIndices(q);
                else if (!outlinePass)
                {
                    addQuadIndices(q);
                    addQuadIndices(q + 1);
                }
                else
                    addQuadIndices(q + 1);
            }
            if (characters > 0)
                m_DrawRanges.push_back({static_cast<uint16_t>(page), firstIndex,
                                        characters * (shadow && !outlinePass ? 4 : 2), shadowPass});
        }
    };
    if (outlinePass)
        buildPass(true);
    buildPass(false);

    if (clipping)
    {
        matrix4 inverse;
        Inverse(GetDrawTransform(), inverse);
        vec2 clip[4];
        TransformClipQuad(GetClipPoints(), inverse, clip);
        for (const SGfxTextDrawRange& range : m_DrawRanges)
            mesh.m_RangeIndexCounts.push_back(range.m_TriangleCount * 3);
        mesh.ClipByQuad(clip, GetClipEdgeCount());
        int32_t first = m_DrawRanges.empty() ? 0 : m_DrawRanges[0].m_FirstIndex;
        for (size_t r = 0; r < m_DrawRanges.size() && r < mesh.m_RangeIndexCounts.size(); ++r)
        {
            m_DrawRanges[r].m_FirstIndex = first;
            m_DrawRanges[r].m_TriangleCount = mesh.m_RangeIndexCounts[r] / 3;
            first += mesh.m_RangeIndexCounts[r];
        }
    }

    OX_ASSERT(int(mesh.m_Vertexes.size()) <= vbRequired);
    const uint32_t vertexCount =
        std::min<uint32_t>(static_cast<uint32_t>(vbRequired), static_cast<uint32_t>(mesh.m_Vertexes.size()));
    if (vertexCount > 0 && !m_VertexBinding.LoadToBuffer(0, vertexCount, mesh.m_Vertexes.data()))
    {
        OX_LOG_ERROR(function, 0, "Loading vertices to buffer failed!");
        return false;
    }
    m_VertexBinding.ClearDirty();
    OX_ASSERT(int(mesh.m_Indexes.size()) <= ibRequired);
    const uint32_t indexCount =
        std::min<uint32_t>(static_cast<uint32_t>(ibRequired), static_cast<uint32_t>(mesh.m_Indexes.size()));
    if (indexCount > 0)
    {
        bool loaded = false;
        if (m_WideIndices)
            loaded = m_IndexBinding.LoadToBuffer(0, indexCount, mesh.m_Indexes.data());
        else
        {
            static std::vector<uint16_t> narrow;
            narrow.assign(mesh.m_Indexes.begin(), mesh.m_Indexes.begin() + indexCount);
            loaded = m_IndexBinding.LoadToBuffer(0, indexCount, narrow.data());
        }
        if (!loaded)
        {
            OX_LOG_ERROR(function, 0, "Loading indices to buffer failed!");
            return false;
        }
    }
    m_IndexBinding.ClearDirty();
    return true;
}

bool CGfxText2D::Render(IRenderer& renderer)
{
    if (m_Text.empty() || !m_VertexBinding.IsValid() || !m_Font || !m_IndexBinding.IsValid())
        return false;
    CGfxDrawState saved(renderer);
    renderer.EnableAlphaTest(false);
    renderer.EnableAlphaBlend(true);
    renderer.SetSrcBlend(kBlendSrcAlpha);
    renderer.SetDstBlend(kBlendInvSrcAlpha);
    const bool outline =
        m_Font->GetOutlineSize() > 0.0f && !(m_OutlineColor == color{0.0f, 0.0f, 0.0f, 1.0f});
    renderer.SetWorldMatrix(GetDrawTransform());
    renderer.SetIndexBuffer(m_IndexBinding.GetBuffer());
    renderer.SetVertexBuffer(m_VertexBinding.GetBuffer());
    const int savedArg = renderer.GetColorArg(0, 0);
    const int savedColorOp = renderer.GetColorOp(0);
    const int savedAlphaArg = renderer.GetAlphaArg(0, 0);
    const int savedAlphaOp = renderer.GetAlphaOp(0);
    const color savedConst = renderer.GetStageConstColor(0);
    const int constArg = static_cast<int>(eStageArg::CONST);
    const int selectFirst = static_cast<int>(eColorOp::SELARG1);
    for (const SGfxTextDrawRange& range : m_DrawRanges)
    {
        const std::shared_ptr<cTexture> page = m_Font->GetTexture(range.m_Page);
        bool stage1 = false;
        if (page && page->GetInternalFormat() == PF_I_8)
        {
            renderer.SetColorArg(0, 0, constArg);
            renderer.SetStageConstColor(0, {1.0f, 1.0f, 1.0f, 1.0f});
        }
        else if (range.m_ShadowPass)
        {
            renderer.SetColorArg(0, 0, constArg);
            renderer.SetColorOp(0, selectFirst);
            renderer.SetStageConstColor(0, m_Font->GetShadowColor());
        }
        else if (outline)
        {
            renderer.SetColorArg(0, 0, constArg);
            renderer.SetColorOp(0, selectFirst);
            renderer.SetAlphaArg(0, 0, static_cast<int>(eStageArg::TEXTURE_R));
            renderer.SetAlphaOp(0, static_cast<int>(eAlphaOp::SELARG1));
            renderer.SetStageConstColor(0, m_OutlineColor);
            renderer.EnableStage(1, true);
            renderer.SetTexture(1, page);
            renderer.SetColorArg(1, 0, static_cast<int>(eStageArg::DIFFUSE));
            renderer.SetColorArg(1, 1, static_cast<int>(eStageArg::CURRENT));
            renderer.SetColorOp(1, static_cast<int>(eColorOp::BLENDCURRENTALPHA));
            renderer.SetAlphaArg(1, 0, static_cast<int>(eStageArg::TEXTURE));
            renderer.SetAlphaArg(1, 1, static_cast<int>(eStageArg::DIFFUSE));
            renderer.SetAlphaOp(1, static_cast<int>(eAlphaOp::MODULATE));
            stage1 = true;
        }
        else if (m_Font->HasAlphaTexture(range.m_Page))
        {
            BindAlphaMask(renderer, m_Font->GetAlphaTexture(range.m_Page));
            renderer.SetColorArg(0, 0, savedArg);
            renderer.SetStageConstColor(0, savedConst);
            stage1 = true;
        }
        renderer.SetTexture(0, page);
        renderer.RenderIndexed(kPrimitiveTriangleList, m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                               m_IndexBinding.GetStart() + range.m_FirstIndex, range.m_TriangleCount);
        renderer.SetColorArg(0, 0, savedArg);
        renderer.SetColorOp(0, savedColorOp);
        renderer.SetAlphaArg(0, 0, savedAlphaArg);
        renderer.SetAlphaOp(0, savedAlphaOp);
        renderer.SetStageConstColor(0, savedConst);
        if (stage1)
        {
            renderer.EnableStage(1, false);
            renderer.SetTexture(1, nullptr);
        }
    }
    return true;
}
} // namespace ox
