// Where the platform achievement services show their own notifications: each
// entry of the achievements entry's "Notification Positions" names a service
// and a screen corner.

#include "FeaturePack/IAchievementService.h"
#include "FeaturePack/IFeaturePack.h"
#include "GameObjects/ServiceNotificationPositionPair.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"

namespace ox
{
void CProject_Achievements::ApplyNotificationPositions()
{
    const auto& featurePack = ProjectServices().m_FeaturePack;
    const std::shared_ptr<IFeaturePack> pack = featurePack ? featurePack() : nullptr;
    if (!pack)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> entries =
        CHierarchyObjectCollection::FindObjectsByName(this, "Notification Positions");
    for (const std::shared_ptr<CHierarchyObject>& entry : entries->GetObjects())
    {
        const auto* pair = ostra_dynamic_cast<CServiceNotificationPositionPair>(entry.get());
        if (!pair)
            continue;
        if (const std::shared_ptr<IAchievementService> service =
                pack->FindProviderAchievementService(pair->GetService()))
            service->SetNotificationPosition(pair->GetPosition());
    }
}
} // namespace ox
