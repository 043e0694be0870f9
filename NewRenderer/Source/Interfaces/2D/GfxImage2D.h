#pragma once

// One textured rectangle: a named image drawn over the unit square scaled to
// the drawn size, clipped by the clip quadrilateral when clipping is on.

#include "AnimatedElements/AnimatedElement.h"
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
    bool HasImage() const override { return m_Element || GetImage() != nullptr; }
    std::shared_ptr<IGfxImage> GetImage() const override;
    // The animation operations forward to the animated element and answer
    // false, 0 or nothing without one.
    bool Play(bool looped) override { return m_Element && m_Element->Play(looped); }
    bool Stop() override { return m_Element && m_Element->Stop(); }
    bool Pause() override { return m_Element && m_Element->Pause(); }
    bool Unpause() override { return m_Element && m_Element->Unpause(); }
    bool IsPlaying() const override { return m_Element && m_Element->IsPlaying(); }
    bool IsPaused() const override { return m_Element && m_Element->IsPaused(); }
    bool IsLooped() const override { return m_Element && m_Element->IsLooped(); }
    bool SetLooped(bool looped) override { return m_Element && m_Element->SetLooped(looped); }
    int GetFrameCount() const override
    {
        return m_Element ? static_cast<int>(m_Element->GetFrameCount()) : 0;
    }
    int GetCurrentFrame() const override
    {
        return m_Element ? static_cast<int>(m_Element->GetCurrentFrame()) : 0;
    }
    bool SetFrame(int frame) override
    {
        return m_Element && m_Element->SetCurrentFrame(static_cast<uint32_t>(frame));
    }
    bool HasLooped() const override { return m_Element && m_Element->HasLooped(); }
    bool HasEnded() const override { return m_Element && m_Element->HasEnded(); }
    float GetFrameTime(int frame) const override
    {
        return m_Element ? m_Element->GetFrameTime(static_cast<uint32_t>(frame)) : 0.0f;
    }
    int GetFrameAtTime(float seconds) const override
    {
        return m_Element ? static_cast<int>(m_Element->GetFrameAtTime(seconds)) : 0;
    }
    void SetAnimationDuration(float seconds) override
    {
        if (m_Element)
            m_Element->SetAnimationDuration(seconds);
    }
    int GetAnimationKind() const override { return m_Element ? m_Element->GetKind() : 0; }
    using CGfxObject2D::SetElementFlag;
    void SetElementFlag(bool flag) override;
    bool GetElementFlag() const override { return m_ElementFlag; }

    // ---- drawing ----
    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;

    int GetTriangleCount() const { return m_TriangleCount; }
    // The rectangle of the texture shown (top-left and bottom-right coordinates).
    void GetTextureRect(float& left, float& top, float& right, float& bottom) const
    {
        left = m_TexCoords[0].x;
        top = m_TexCoords[0].y;
        right = m_TexCoords[3].x;
        bottom = m_TexCoords[3].y;
    }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    const std::shared_ptr<CGfxAnimatedElement>& GetElement() const { return m_Element; }

protected:
    bool _SetColor(const color& value) override;
    void _Update(float deltaTime) override;
    bool _SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override;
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
    // The rectangle spanned by the top-left and bottom-right coordinates.
    void PushTextureRectToElement();

    std::string m_ImageName;
    // Top-left, top-right, bottom-left, bottom-right.
    vec2 m_TexCoords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    std::shared_ptr<CGfxImage> m_Image;
    std::shared_ptr<CGfxAnimatedElement> m_Element;
    VertexBufferBinding m_VertexBinding;
    bool m_TextureRepeat = false;
    int m_TriangleCount = 0;
    bool m_ElementFlag = false;
};
} // namespace ox
