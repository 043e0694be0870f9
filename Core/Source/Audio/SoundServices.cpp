#include "Audio/SoundServices.h"

namespace ox
{
SSoundServices& SoundServices()
{
    static SSoundServices services;
    return services;
}
} // namespace ox
