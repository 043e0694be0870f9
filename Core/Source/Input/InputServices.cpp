#include "Input/InputServices.h"

namespace ox
{
SInputServices& InputServices()
{
    static SInputServices services;
    return services;
}
} // namespace ox
