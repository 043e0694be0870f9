// The project's side of player interaction that no scene object owns: the
// in-game menu, dialogs opening and closing, taps, keys and window notices.

#include "ProjectObjects/Project.h"

namespace ox
{
bool CProject::ShowInGameMenuDialog(bool)
{
    return false;
}
} // namespace ox
