#pragma once

// One textured rectangle: a named image drawn over the unit square scaled to
// the drawn size, clipped by the clip quadrilateral when clipping is on.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <memory>
#include <string>

namespace ox
{
class CGfxImage;

class CGfxImage2D final : public CGfxObject2D, public IGfxImage2D
{
public:
    OX_GFX_ANSWER_KIND(AsImage2D, CGfxImage2D)

    // Both IGfxObject2D bases answer through the drawable base.
    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_BASE_AND_OTHER_KINDS
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    // ---- IGfxImage2D ----
    const std::string& GetImageName() const override { return m_ImageName; }
    bool SetImageName(const std::string& name) override;
    bool SetTextureCoords(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                          const vec2& bottomRight) override;
    bool SetTextureRect(float left, float top, float right, float bottom) override;
    bool IsTextureRepeated() const override { return m_TextureRepeat; }
    bool SetTextureRepeated(bool repeat) override;
    float GetTextureWidth() const override;
    float GetTextureHeight() const override;
    float GetWidth() const override { return m_Width; }
    float GetHeight() const override { return m_Height; }
    bool SetSize(float width, float height) override;
    bool HasImage() const override { return GetImage() != nullptr; }
    std::shared_ptr<IGfxImage> GetImage() const override;
    // No animated element is made yet, so these give the answers of an image
    // without one.
    bool Play(bool) override { return false; }
    bool Stop() override { return false; }
    bool Pause() override { return false; }
    bool Unpause() override { return false; }
    bool IsPlaying() const override { return false; }
    bool IsPaused() const override { return false; }
    bool IsLooped() const override { return false; }
    bool SetLooped(bool) override { return false; }
    int GetFrameCount() const override { return 0; }
    int GetCurrentFrame() const override { return 0; }
    bool SetFrame(int) override { return false; }
    bool HasLooped() const override { return false; }
    bool HasEnded() const override { return false; }
    float GetFrameTime(int) const override { return 0.0f; }
    int GetFrameAtTime(float) const override { return 0; }
    void SetAnimationDuration(float) override {}
    int GetAnimationKind() const override { return 0; }
    using CGfxObject2D::SetElementFlag;
    void SetElementFlag(bool flag) override;
    bool GetElementFlag() const override { return m_ElementFlag; }

    // ---- drawing ----
    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;

    int GetTriangleCount() const { return m_TriangleCount; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }

protected:
    bool _SetColor(const color& value) override;
    bool _EnableClipping(bool enable) override;
    void _InvalidateVertices() override { m_VertexBinding.MarkDirty(); }
    bool _SetElementFlag(uint8_t flag) override;
    bool _GetElementFlag() const override { return m_ElementFlag; }

    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    void OnImageChanged(const std::shared_ptr<CGfxImage>& image) override;
    bool OnForceReloadVB() override;

private:
    void ReloadImage(const std::string& name);
    void UpdateResources();
    void _UpdateVB();

    std::string m_ImageName;
    // Top-left, top-right, bottom-left, bottom-right.
    vec2 m_TexCoords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    std::shared_ptr<CGfxImage> m_Image;
    VertexBufferBinding m_VertexBinding;
    bool m_TextureRepeat = false;
    int m_TriangleCount = 0;
    bool m_ElementFlag = false;
};
} // namespace ox
