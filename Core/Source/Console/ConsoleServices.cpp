#include "Console/ConsoleServices.h"

#include "Console/Exec.h"
#include "Core/Vell.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "IO/IStreamReader.h"
#include "ProjectObjects/Project.h"
#include "RTTI/RttiCmdLine.h"

#include <limits>

namespace ox
{
namespace
{
std::shared_ptr<IFileSystem> CoreFileSystem()
{
    CVell* core = ConsoleCore();
    return core ? core->GetFileSystem() : nullptr;
}

// The command line reads "aliasmap.txt" through the engine core's file
// system; without a core there is no alias file.
SRttiConsoleServices MakeRttiConsoleServices()
{
    SRttiConsoleServices services;
    services.m_GetCurrentObject = []() -> std::shared_ptr<CRttiClass> { return exec::GetCurrentObject(); };
    services.m_GetFileSize = [](const char* name) -> int64_t
    {
        std::shared_ptr<IFileSystem> files = CoreFileSystem();
        if (!files || !files->FileExists(name))
            return -1;
        return files->GetFileSize(name);
    };
    services.m_ReadFile = [](const char* name, char* buffer, size_t size)
    {
        std::shared_ptr<IFileSystem> files = CoreFileSystem();
        if (!files || size > std::numeric_limits<uint32_t>::max())
            return false;
        std::shared_ptr<IStreamReader> reader = files->ReadStream(name, false);
        return reader && reader->Read(buffer, static_cast<uint32_t>(size)) == size;
    };
    return services;
}

const bool s_ServicesInstalled = (CRttiCmdLine::SetServices(MakeRttiConsoleServices()), true);
} // namespace

CVell* ConsoleCore()
{
    // Any stage past the class registry means a core is there.
    return (CVell::GetInitState() & ~kInitClasses) != 0 ? CVell::Vell() : nullptr;
}

bool ExecuteConsoleLine(const std::string& line, const std::shared_ptr<CProject>& project)
{
    (void)s_ServicesInstalled;
    return CRttiCmdLine::ExecuteCommand(line, project);
}

std::shared_ptr<CProject> GetConsoleProject()
{
    return ostra_dynamic_cast<CProject>(CRttiCmdLine::GetContext());
}
} // namespace ox
