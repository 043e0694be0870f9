#include "GameObjects/TutorialObject.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CTutorialObject, "CTutorialObject", 0)

namespace
{
std::weak_ptr<CTutorialObject> s_ActiveTutorial;
} // namespace

bool CTutorialObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CTutorialObject> CTutorialObject::GetActiveTutorial()
{
    return s_ActiveTutorial.lock();
}

void CTutorialObject::ActivateTutorial()
{
    s_ActiveTutorial = std::static_pointer_cast<CTutorialObject>(GetSelf());
}

void CTutorialObject::DeactivateTutorial()
{
    s_ActiveTutorial.reset();
}
} // namespace ox
