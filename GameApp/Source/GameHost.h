#pragma once

// The application's host as the kernel sees it. Window, screen and quitting
// arrive with the windowed application; until then the host keeps its names
// and folders and records a close request.

#include "Platform/Host.h"

namespace ox
{
class GameHost final : public BaseHost<IHost>
{
public:
    void RequestClose() override { m_closeRequested = true; }
    bool IsCloseRequested() const { return m_closeRequested; }

private:
    bool m_closeRequested = false;
};
} // namespace ox
