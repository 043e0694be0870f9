#include "Widgets/WidePanel.h"

#include "Interfaces/2D/IGfxWideImage2D.h"
#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CWidePanel, "CWidePanel", 0)

bool CWidePanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CWidePanel;
    widgets::AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TextureName, "", "Texture Name")));
    type->AddField(OX_RTTI_FIELD(type, C, m_AlphaBlendMode, "", "Alpha Blend Mode"))
        << FieldFlags{widgets::kEnumerated};
    return true;
}

void CWidePanel::AdjustToTextureSize()
{
    if (!m_WideImage)
        return;
    SetHeight(m_WideImage->GetTextureHeight());
    SetWidth(m_WideImage->GetTextureWidth());
}
} // namespace ox
