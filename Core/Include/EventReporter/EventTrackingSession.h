#pragma once

// Keeps the event-tracking session identifier in the HUD's hierarchy, where
// it is saved and loaded with the hierarchy, and announces it to the
// event-tracking service whenever the object is created or loaded. A new
// object gets a fresh identifier; a loaded one keeps what it was saved with.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <string>

namespace ox
{
class CEventTrackingSession : public CHierarchyObject
{
    OX_RTTI_CLASS(CEventTrackingSession, CHierarchyObject)
public:
    void OnCreate(bool loaded) override;
    void OnLoad() override;

    const std::string& GetSessionId() const { return m_SessionId; }

private:
    void Announce(bool justCreated) const;

    std::string m_SessionId;
};
} // namespace ox
