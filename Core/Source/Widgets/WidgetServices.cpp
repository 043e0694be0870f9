#include "Widgets/WidgetServices.h"

namespace ox
{
SWidgetServices& WidgetServices()
{
    static SWidgetServices services;
    return services;
}

vec2 GetWidgetScreenSize()
{
    const SWidgetServices& services = WidgetServices();
    return services.m_ScreenSize ? services.m_ScreenSize() : vec2{1024.0f, 768.0f};
}

std::string GetWidgetLanguage()
{
    const SWidgetServices& services = WidgetServices();
    return services.m_Language ? services.m_Language() : std::string();
}
} // namespace ox
