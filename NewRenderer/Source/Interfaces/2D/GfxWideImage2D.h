#pragma once

// A wide picture drawn in texture pixels: one quad per part that shows in the
// visible rectangle, scaled to the drawn size.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxWideImage2D.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <memory>
#include <string>

namespace ox
{
class CGfxImage;

class CGfxWideImage2D final : public CGfxObject2D, public IGfxWideImage2D
{
public:
    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_BASE_AND_OTHER_KINDS
    OX_GFX_ANSWER_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    const std::string& GetImageName() const override { return m_ImageName; }
    bool SetImageName(const std::string& name) override;
    bool SetTextureRect(float left, float top, float right, float bottom) override;
    float GetTextureWidth() const override { return static_cast<float>(m_TextureWidth); }
    float GetTextureHeight() const override { return static_cast<float>(m_TextureHeight); }
    float GetWidth() const override { return m_Width; }
    float GetHeight() const override { return m_Height; }
    bool SetSize(float width, float height) override;

    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;

    bool IsThreeParts() const { return m_ThreeParts; }
    bool IsPartVisible(int part) const { return m_PartVisible[part]; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }

protected:
    bool _SetColor(const color& value) override;
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override;

private:
    void UpdateResources();
    void _UpdateVB();
    int PartCount() const { return m_ThreeParts ? 3 : 1; }

    bool m_ThreeParts = false;
    std::string m_ImageName;
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    float m_Visible[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Left, right, centre; in pixels of the whole picture.
    float m_PartRects[3][4] = {};
    bool m_PartVisible[3] = {};
    std::shared_ptr<CGfxImage> m_PartImages[3];
    VertexBufferBinding m_VertexBinding;
};
} // namespace ox
