#pragma once

// The engine core's side of the cursor and of widget input: the services the
// cursor and the input module ask of the core, the cursor itself and the
// widget input hooks of the object model.

namespace ox
{
class CVell;
struct SStartupParams;

// Fills the cursor's services and the input's debug hooks, makes the cursor
// and installs the widget input hooks. Runs once the input object exists.
void StartCursorAndWidgetInput(CVell& core, const SStartupParams& params);
// Undoes StartCursorAndWidgetInput; harmless when it never ran.
void StopCursorAndWidgetInput();
} // namespace ox
