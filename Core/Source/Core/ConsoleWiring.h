#pragma once

// The developer console's side of the engine core: the console's hooks
// (Core/ConsoleHooks.h) and the console services of the project, pointed at
// the project, the in-game console and the command-line executor.

namespace ox
{
class CVell;

// Runs after FillProjectServices: it adds to the project's services.
void FillConsoleServices(CVell& core);
void ClearConsoleServices();
} // namespace ox
