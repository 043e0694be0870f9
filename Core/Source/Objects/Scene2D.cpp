// Minimal: to be completed by the scene-object subsystem.

#include "Objects/Scene2D.h"
#include "Objects/TapIndicator.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBaseScene2D, "CBaseScene2D", 0)
OX_RTTI_IMPLEMENT(CTapIndicator, "CTapIndicator", 0)
OX_RTTI_IMPLEMENT(CWideScene2D, "CWideScene2D", 0)

bool CBaseScene2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CWideScene2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CWideScene2D, m_SceneType, "", "Scene Type"));
    return true;
}

bool CTapIndicator::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(MakeListField(MakeFieldKey(type->GetName(), "Events", "OnPlay")) << FieldFlags{CFF_LIST});
    return true;
}

void CTapIndicator::Play()
{
    m_Played = true;
    FireActions("OnPlay");
}
} // namespace ox
