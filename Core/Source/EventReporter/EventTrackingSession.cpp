#include "EventReporter/EventTrackingSession.h"

#include "EventReporter/EventReportingServices.h"
#include "EventReporter/IEventTrackingService.h"
#include "Platform/Platform.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ValueText.h"

#include <cstring>

namespace ox
{
OX_RTTI_IMPLEMENT(CEventTrackingSession, "CEventTrackingSession", 0)

namespace
{
// A new platform GUID; the counter word stays 0.
VELL_GUID NewSessionGuid()
{
    return Util::CreateVellGuid(0);
}
} // namespace

bool CEventTrackingSession::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CEventTrackingSession, m_SessionId, "", "Session ID"))
        << FieldFlags{CFF_HIDDEN};
    return true;
}

void CEventTrackingSession::OnCreate(bool loaded)
{
    Super::OnCreate(loaded);
    // A loaded session announces itself from OnLoad, once its fields are read.
    if (loaded)
    {
        return;
    }
    const bool justCreated = m_SessionId.empty();
    if (justCreated)
    {
        m_SessionId = GuidToString(NewSessionGuid());
    }
    Announce(justCreated);
}

void CEventTrackingSession::OnLoad()
{
    Super::OnLoad();
    Announce(false);
}

void CEventTrackingSession::Announce(bool justCreated) const
{
    if (m_SessionId.empty())
    {
        return;
    }
    if (const std::shared_ptr<IEventTrackingService> service = GetEventTrackingService())
    {
        service->StartSession(m_SessionId, justCreated);
    }
}
} // namespace ox
