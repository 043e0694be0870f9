#pragma once

// The console's hooks (Core/ConsoleHooks.h), and how a line runs.

#include "Core/ConsoleHooks.h"

#include <memory>
#include <string>

namespace ox
{
class CProject;
class CVell;

// Runs one console line against the project (the console's project of the
// commands). True when a command ran.
bool ExecuteConsoleLine(const std::string& line, const std::shared_ptr<CProject>& project);

// The started engine core; null (and nothing logged) before start-up.
CVell* ConsoleCore();

// The console's project of the running line; empty when there is none.
std::shared_ptr<CProject> GetConsoleProject();
} // namespace ox
