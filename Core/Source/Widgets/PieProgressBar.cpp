#include "Widgets/ProgressBars.h"

#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CPieProgressBar, "CPieProgressBar", 0)

bool CPieProgressBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPieProgressBar;
    widgets::AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TextureName, "", "Texture Name")))
        << FieldDescription{"Name of the image file to be used as a texture for this object."};
    type->AddField(OX_RTTI_FIELD(type, C, m_Complexity, "", "Complexity"));
    return true;
}
} // namespace ox
