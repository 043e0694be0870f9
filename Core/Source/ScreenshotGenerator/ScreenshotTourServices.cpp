#include "ScreenshotGenerator/ScreenshotTourServices.h"

namespace ox
{
SScreenshotTourServices& ScreenshotTourServices()
{
    static SScreenshotTourServices services;
    return services;
}
} // namespace ox
