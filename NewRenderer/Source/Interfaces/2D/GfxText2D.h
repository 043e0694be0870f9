#pragma once

// One line of text: a quad per character (and a shadow quad under it when
// the font has a shadow), indexed by font page so that each page draws with
// one call per pass, clipped by the clip quadrilateral when clipping is on.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGfxFont;
class CGfxResource;

struct SGfxTextDrawRange
{
    uint16_t m_Page = 0;
    // 32 bits wide: long texts pass the 16-bit range.
    int32_t m_FirstIndex = 0; // relative to the index binding's start
    int32_t m_TriangleCount = 0;
    bool m_ShadowPass = false;
};

class CGfxText2D final : public CGfxObject2D, public IGfxText2D
{
public:
    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_BASE_AND_OTHER_KINDS
    OX_GFX_ANSWER_KIND(AsText2D, CGfxText2D)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)

    const std::string& GetText() const override { return m_Text; }
    bool SetText(const std::string& text) override;
    const std::string& GetFontName() const override { return m_FontName; }
    bool SetFontName(const std::string& name) override;
    bool SetOutlineColor(const color& value) override;
    const color& GetOutlineColor() const override { return m_OutlineColor; }
    void SetColorRuns(const std::shared_ptr<SGfxColorRunList>& runs) override { m_ColorRuns = runs; }
    std::shared_ptr<SGfxColorRunList> GetColorRuns() const override { return m_ColorRuns; }
    float GetTextWidth() override;
    float GetFontHeight() const override;
    bool SetPixelSnap(bool snap) override;
    bool IsPixelSnap() const override { return m_PixelSnap; }
    bool SetHorizontalAlign(int align) override;
    bool SetVerticalAlign(int align) override;
    int GetHorizontalAlign() const override { return m_HorizontalAlign; }
    int GetVerticalAlign() const override { return m_VerticalAlign; }
    std::shared_ptr<IGfxFont> GetFont() const override;
    float GetFontAscender() const override;
    float GetFontDescender() const override;
    float GetFontExtent() const override { return GetFontHeight(); }
    float GetFontLineHeight() const override;
    float GetTextTop() override;
    float GetTextBottom() override;
    float GetTextHeight() override;

    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;

    // Quads reserved for the text: characters (doubled with a shadow)
    // rounded up to a multiple of 20; 0 without a font.
    int GetQuadCapacity() const;
    bool UpdateVBIB();
    matrix4 GetDrawTransform() const;
    const std::vector<SGfxTextDrawRange>& GetDrawRanges() const { return m_DrawRanges; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    const IndexBufferBinding& GetIndexBinding() const { return m_IndexBinding; }
    bool HasWideIndices() const { return m_WideIndices; }

protected:
    bool _SetColor(const color& value) override;
    void _InvalidateVertices() override { m_VertexBinding.MarkDirty(); }
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override;

private:
    void MarkBuffersDirty();
    void Measure();
    std::shared_ptr<CGfxFont> FindFont() const;
    // Takes the named font and, while the text is loaded, a capture of it:
    // a font's glyph pages exist only while something holds one.
    void AttachFont();

    std::string m_Text;
    std::string m_FontName = "Default";
    color m_OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<SGfxColorRunList> m_ColorRuns;
    float m_TextWidth = 0.0f;
    float m_TextTop = 0.0f;
    float m_TextBottom = 0.0f;
    bool m_LayoutDirty = false;
    bool m_PixelSnap = true;
    int m_HorizontalAlign = 0;
    int m_VerticalAlign = 0;
    std::vector<SGfxTextDrawRange> m_DrawRanges;
    VertexBufferBinding m_VertexBinding;
    IndexBufferBinding m_IndexBinding;
    bool m_WideIndices = false;
    std::shared_ptr<CGfxFont> m_Font;
    std::shared_ptr<CGfxResource> m_FontCapture;
    int m_FontRevision = 0;
};
} // namespace ox
