#include "Widgets/FullscreenPanel.h"

#include "Objects/Scene2D.h"
#include "RTTI/ClassFieldImpl.h"
#include "Utilities/Log.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CFullscreenPanel, "CFullscreenPanel", 0)

bool CFullscreenPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CFullscreenPanel, m_AlreadyResized, "", "Already Resized"))
        << FieldFlags{CFF_HIDDEN};
    return true;
}

void CFullscreenPanel::UpdateSize()
{
    const auto* scene = dynamic_cast<const CBaseScene2D*>(GetParentSceneRaw());
    if (!scene)
    {
        OX_LOG_ERROR("ox::CFullscreenPanel::UpdateSize", 1, "%s", "Fullscreen panel: can not find scene");
        return;
    }
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    scene->GetSceneRect(x0, y0, x1, y1);
    SetPosition(vec2{x0, y0});
    SetWidth(x1 - x0);
    SetHeight(y1 - y0);
}

void CFullscreenPanel::OnLoad()
{
    CPanel::OnLoad();
    if (IsHierarchyFlagSet())
    {
        // The editor always shows the panel over the scene, and a save made
        // there must not keep it from fitting the game's scene.
        m_AlreadyResized = false;
        UpdateSize();
    }
    else if (!m_AlreadyResized)
    {
        UpdateSize();
        m_AlreadyResized = true;
    }
}

void CFullscreenPanel::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    if (!IsHierarchyFlagSet())
        return;
    const std::string& name = field.GetName();
    if (name == "Position" || name == "Width" || name == "Height")
        UpdateSize();
}
} // namespace ox
