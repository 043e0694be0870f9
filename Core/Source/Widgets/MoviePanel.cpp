#include "Objects/Scenario.h"
#include "RTTI/ClassFieldImpl.h"
#include "Widgets/MoviePanels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CMoviePanel, "CMoviePanel", 0)

bool CMoviePanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoviePanel;
    CClassTypeInfo::SetDefaultCategory("Graphics");
    type->AddField(OX_RTTI_FIELD(type, C, m_AVSync, "", "AV Sync"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TimeOffset, "", "Time Offset"));
    type->AddField(OX_RTTI_FIELD(type, C, m_FireTrackScenario, "", "Fire Track Scenario"));
    CClassTypeInfo::SetDefaultCategory("");
    return true;
}
} // namespace ox
