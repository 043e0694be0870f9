#include "Widgets/FullscreenPanel.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CFullscreenPanel, "CFullscreenPanel", 0)

bool CFullscreenPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CFullscreenPanel, m_AlreadyResized, "", "Already Resized"))
        << FieldFlags{CFF_HIDDEN};
    return true;
}
} // namespace ox
