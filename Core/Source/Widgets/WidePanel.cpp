#include "Widgets/WidePanel.h"

#include "Interfaces/2D/IGfxWideImage2D.h"
#include "RTTI/MemberHandle.h"
#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CWidePanel, "CWidePanel", 0)

namespace
{
MemberHandle s_WideTextureHandle;
MemberHandle s_WideBlendHandle;
} // namespace

bool CWidePanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CWidePanel;
    // "Graphics" is the editor's category; the saved keys have no group.
    CClassTypeInfo::SetDefaultCategory("Graphics");
    s_WideTextureHandle.Assign(
        widgets::AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TextureName, "", "Texture Name")))
        << FieldDescription{"Name of the image file to be used as a texture for this object."});
    s_WideBlendHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_AlphaBlendMode, "", "Alpha Blend Mode"))
                             << FieldFlags{widgets::kEnumerated});
    CClassTypeInfo::SetDefaultCategory("");
    return true;
}

CWidePanel::CWidePanel()
{
    m_BoolFields |= NoInputFlag;
}

void CWidePanel::AdjustToTextureSize()
{
    if (!m_WideImage)
        return;
    SetHeight(m_WideImage->GetTextureHeight());
    SetWidth(m_WideImage->GetTextureWidth());
}

void CWidePanel::SetTextureName(const std::string& name)
{
    if (name == m_TextureName)
        return;
    m_TextureName = name;
    NotifyFieldChanged(s_WideTextureHandle.Get());
}

void CWidePanel::SetUpImage()
{
    if (m_TextureName.empty())
        return;
    if (!m_WideImage)
        m_WideImage = std::dynamic_pointer_cast<IGfxWideImage2D>(AddWideImage2D());
    if (!m_WideImage)
        return;
    m_WideImage->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_AlphaBlendMode));
    m_WideImage->SetColor(GetColorAbsolute());
    m_WideImage->SetSize(GetWidth(), GetHeight());
    m_WideImage->SetImageName(m_TextureName);
    m_WideImage->SetVisible(IsVisible());
}

void CWidePanel::RemoveImage()
{
    if (!m_WideImage)
        return;
    RemoveGfx(std::dynamic_pointer_cast<IGfxObject>(m_WideImage));
    m_WideImage.reset();
}

void CWidePanel::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (!loaded)
        SetUpImage();
}

void CWidePanel::OnLoad()
{
    CWidget::OnLoad();
    SetUpImage();
}

void CWidePanel::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (s_WideTextureHandle.Refers(field))
    {
        if (m_TextureName.empty())
            RemoveImage();
        else if (!m_WideImage)
            SetUpImage();
        else
            m_WideImage->SetImageName(m_TextureName);
    }
    else if (!m_WideImage)
        return;
    else if (name == "Width" || name == "Height")
        m_WideImage->SetSize(GetWidth(), GetHeight());
    else if (s_WideBlendHandle.Refers(field))
        m_WideImage->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_AlphaBlendMode));
}

bool CWidePanel::CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter)
{
    std::string text = GetNameAbsolute() + " reason:";
    if (AppendNonIntegerPlacement(text) && reporter)
        reporter->Report("Non-integer values", text, 0, GetGUID());
    return CWidget::CheckTriggerConnections(reporter);
}
} // namespace ox
