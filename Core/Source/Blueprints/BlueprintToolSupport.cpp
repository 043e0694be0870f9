#include "Blueprints/BlueprintToolSupport.h"

namespace ox::BlueprintToolSupport
{
namespace
{
struct SState
{
    bool m_SetUp = false;
    bool m_ToolMode = false;
};

SState& State()
{
    static SState state;
    return state;
}
} // namespace

void SetToolMode(bool toolMode)
{
    State().m_SetUp = true;
    State().m_ToolMode = toolMode;
}

bool IsSetUp()
{
    return State().m_SetUp;
}

bool IsToolMode()
{
    return State().m_ToolMode;
}

void Release()
{
    State() = SState();
}
} // namespace ox::BlueprintToolSupport
