#pragma once

// A panel whose image is sheared about its pivot by two angles in degrees:
// "Skew.X" shifts x by tan(X) per unit of y, "Skew.Y" shifts y by tan(Y) per
// unit of x.

#include "Widgets/Panel.h"

namespace ox
{
class CSkewPanel : public CPanel
{
    OX_RTTI_CLASS(CSkewPanel, CPanel)
public:
    const vec2& GetSkew() const { return m_Skew; }
    // Stores the angles and gives the image its shear.
    void SetSkew(const vec2& degrees);
    // The image's transform: the shear about the pivot; nothing without an image.
    void UpdateSkew();

    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;

private:
    vec2 m_Skew;
};
} // namespace ox
