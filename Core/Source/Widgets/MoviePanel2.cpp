#include "Objects/Scenario.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/MemberHandle.h"
#include "Widgets/MoviePanels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CMoviePanel2, "CMoviePanel2", 0)

namespace
{
MemberHandle s_FullscreenMovieHandle;
}

bool CMoviePanel2::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoviePanel2;
    CClassTypeInfo::SetDefaultCategory("Graphics");
    type->AddField(OX_RTTI_FIELD(type, C, m_AVSync, "", "AV Sync"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TimeOffset, "", "Time Offset"));
    s_FullscreenMovieHandle.Assign(
        type->AddField(OX_RTTI_FIELD(type, C, m_FullscreenMovie, "", "Fullscreen movie")));
    CClassTypeInfo::SetDefaultCategory("");
    type->AddField(OX_RTTI_FIELD(type, C, m_FireTrackScenario, "", "Fire Track Scenario"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Soundtrack, "", "Soundtrack"))
        << FieldFlags{CFF_FILENAME} << FieldFileFilter{""}
        << FieldDescription{"Soundtrack which movie will be synchronized with"};
    type->AddField(OX_RTTI_FIELD(type, C, m_SoundtrackContinue, "", "Soundtrack Continue"));
    return true;
}
} // namespace ox
