#pragma once

// A tutorial object leads the player through one step of the game; at most
// one is the active tutorial.
//
// Minimal: holds only the activation the project's key handling and the hint
// system ask about; the tutorial subsystem completes it.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <memory>

namespace ox
{
class CTutorialObject : public CHierarchyObject
{
    OX_RTTI_CLASS(CTutorialObject, CHierarchyObject)
public:
    // The active tutorial; empty when none was activated, after a
    // deactivation, or when the active one no longer lives.
    static std::shared_ptr<CTutorialObject> GetActiveTutorial();

    // Makes this the active tutorial.
    void ActivateTutorial();
    // Ends the active tutorial, whichever it is.
    void DeactivateTutorial();
};
} // namespace ox
