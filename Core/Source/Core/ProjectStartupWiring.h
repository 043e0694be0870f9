#pragma once

// The engine services that the project's start-up reads (the configuration,
// the JSON settings, the feature pack): filled with the other project
// services at start-up, cleared with them at shut-down.

namespace ox
{
class CVell;

void FillProjectStartupServices(CVell& core);
} // namespace ox
