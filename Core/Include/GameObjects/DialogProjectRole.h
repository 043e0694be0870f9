#pragma once

// What the dialogs need of the project above them, found by dynamic_cast on
// the owner of a dialog's hierarchy (or that hierarchy's root object).

#include "Utilities/MathTypes.h"

#include <memory>
#include <string>

namespace ox
{
class CDialog;
class CHierarchy;
class CHierarchyObject;

class IDialogProjectRole
{
public:
    virtual ~IDialogProjectRole() = default;
    // The hierarchy that holds the project objects; dialogs show into its
    // "dialogs_scene".
    virtual std::shared_ptr<CHierarchy> GetProjectHierarchy() = 0;
    // The screen size in pixels.
    virtual const vec2i& GetScreenSize() const = 0;
    // The first dialog of that class in the dialog hierarchies, else in the
    // project hierarchy; empty when none.
    virtual std::shared_ptr<CDialog> FindDialog(const std::string& className) = 0;
    // The "Allow Dialogs Overlapping" of the dialogs settings that loaded the
    // hierarchy; false when the hierarchy has none.
    virtual bool GetDialogsOverlapping(const CHierarchy& hierarchy, bool& allow) const = 0;
    // Starts the loading-screen entry (a cut-scene working thread) unless
    // one runs already.
    virtual void RequestLoadingScreen(const std::shared_ptr<CHierarchyObject>& entry) = 0;
    virtual bool ShowInGameMenuDialog(bool noFade) = 0;
};
} // namespace ox
