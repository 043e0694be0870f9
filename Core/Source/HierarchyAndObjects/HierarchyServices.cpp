#include "HierarchyAndObjects/HierarchyServices.h"

namespace ox
{
SHierarchyServices& HierarchyServices()
{
    static SHierarchyServices services;
    return services;
}
} // namespace ox
