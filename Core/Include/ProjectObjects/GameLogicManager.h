#pragma once

// The project's game logic manager as map switching uses it: after every
// switch it rebuilds its list of logic objects. The manager's own subsystem
// completes the class.

namespace ox
{
class CGameLogicManager
{
public:
    virtual ~CGameLogicManager() = default;
    virtual void Refresh() { ++m_Refreshes; }
    int GetRefreshCount() const { return m_Refreshes; }

private:
    int m_Refreshes = 0;
};
} // namespace ox
