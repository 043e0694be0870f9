#include "ProjectStartupWiring.h"

#include "Config/IConfig.h"
#include "Core/Reporting.h"
#include "Core/Vell.h"
#include "ProjectObjects/ProjectServices.h"
#include "JSON/IJSONManager.h"

namespace ox
{
void FillProjectStartupServices(CVell& core)
{
    SProjectServices& project = ProjectServices();
    project.m_ConfigText = [&core](std::string_view key)
    {
        std::string value;
        if (const std::shared_ptr<IConfig> config = core.GetConfig())
            config->GetString(key, value);
        return value;
    };
    if (!project.m_JsonString)
    {
        project.m_JsonString = [&core](std::string_view key)
        {
            std::string value;
            if (const std::shared_ptr<IJSONManager> json = core.GetJSONManager())
                json->GetString(key, value);
            return value;
        };
    }
    project.m_SetFeaturePackValue = [](const char* name, const char* value)
    { SetFeaturePackServiceValue(name, value, 0); };
}
} // namespace ox
