#pragma once

// The engine services that the project's frame, map switches and cheats reach
// (ProjectObjects/ProjectServices.h): filled at start-up, cleared at shut-down.

namespace ox
{
class CVell;

void FillProjectServices(CVell& core);
// The profile manager's services, once the manager exists.
void FillProjectProfileServices();
void ClearProjectServices();
} // namespace ox
