#pragma once

// Panels that show a chosen rectangle of their texture, and one that
// scrolls that rectangle at a constant speed.

#include "Widgets/Panel.h"

namespace ox
{
class CUVPanel : public CPanel
{
    OX_RTTI_CLASS(CUVPanel, CPanel)
public:
    void GetTextureCoords(float& left, float& top, float& right, float& bottom) const override;
    bool GetNoTextureClamp() const override { return m_NoTextureClamp; }

    // Stores a as top-left and b as bottom-right, reporting each field's
    // change (top, left, bottom, right).
    virtual void SetCoordsCorners(const vec2& topLeft, const vec2& bottomRight);
    // Stores the four at once, then reports top, bottom, left, right.
    virtual void SetCoords(float left, float top, float right, float bottom);
    virtual void SetNoTextureClamp(bool noClamp);

    void OnPropertyChange(const CClassField& field) override;

protected:
    // Gives the image the rectangle shifted by the offset.
    void ShowCoords(const vec2& offset);

private:
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 1.0f;
    float m_Bottom = 1.0f;
    bool m_NoTextureClamp = false;
};

class CUVPanelEx : public CUVPanel
{
    OX_RTTI_CLASS(CUVPanelEx, CUVPanel)
public:
    // Moves the shown rectangle by "UV Speed" per second; untouched at (0, 0).
    void Update(float deltaTime) override;
    const vec2& GetUVOffset() const { return m_UVOffset; }
    void SetUVSpeed(const vec2& speed) { m_UVSpeed = speed; }

private:
    vec2 m_UVSpeed;
    vec2 m_UVOffset;
};
} // namespace ox
