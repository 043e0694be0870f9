#include "ProjectObjects/FastForwardController.h"

namespace ox
{
bool CFastForwardController::Start(int32_t)
{
    m_Running = true;
    m_SavingMode = false;
    return true;
}

bool CFastForwardController::StartSaving(int32_t)
{
    m_Running = true;
    m_SavingMode = true;
    return true;
}

void CFastForwardController::Update(const std::shared_ptr<CHierarchyObject>&, float)
{
    ++m_Updates;
}
} // namespace ox
