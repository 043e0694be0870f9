// Developer aids: cheat words typed in the console, the F6 frame-phase chart,
// the game content's half of the map cheat and the hierarchy dumps.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/FileFactories.h"
#include "IO/FileStream.h"
#include "Interfaces/2D/IGfxChart2D.h"
#include "Interfaces/IGfxRenderer.h"
#include "Interfaces/IGfxScene.h"
#include "Platform/Platform.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <array>
#include <filesystem>

namespace ox
{
namespace
{
constexpr int kKeyF6 = 87;

// Hands the word to every hierarchy object of the hierarchy.
void BroadcastCheat(CHierarchy& hierarchy, const std::string& word)
{
    auto objects = hierarchy.FindObjects(CHierarchyObject::GetStaticTypeInfoRaw());
    if (!objects)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : objects->GetObjects())
    {
        if (object)
            object->OnCheat(word);
    }
}

bool StartsWith(const std::string& line, std::string_view prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

// The line from index from when it has at least minimum characters, else empty.
std::string ArgumentFrom(const std::string& line, size_t from, size_t minimum)
{
    return line.size() >= minimum ? line.substr(from) : std::string();
}

void SetUpChart(IGfxChart2D& chart)
{
    chart.SetRenderGroup(15);
    chart.SetRenderPriority(168000);
    chart.Load();
    chart.SetTransform(CreateTranslation(30.0f, 30.0f, 0.0f));
    chart.SetWidth(300.0f);
    chart.SetHeight(200.0f);
    chart.SetStacked(true);
    chart.SetGridLineCount(10);
    chart.SetLowerBound(0);
    chart.SetUpperBound(100);
    chart.Initialize(5, 301);
    static constexpr std::array<std::array<int, 3>, 5> kColours = {
        {{0, 139, 139}, {107, 142, 35}, {106, 90, 205}, {255, 69, 0}, {204, 204, 0}}};
    for (int series = 0; series < 5; ++series)
    {
        const auto& rgb = kColours[static_cast<size_t>(series)];
        chart.SetSeriesColor(series, color{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 0.6f});
    }
}
} // namespace

void CProject::ExecuteCheats()
{
    const SProjectServices& services = ProjectServices();
    if (!services.m_ConsoleIsActive || !services.m_ConsoleIsActive())
    {
        ToggleFramePhaseChart();
        return;
    }
    if (!m_ConsoleCommandPending)
        return;
    m_ConsoleCommandPending = false;
    const std::string line = services.m_ConsoleTakeCommand ? services.m_ConsoleTakeCommand() : std::string();
    if (line.empty())
        return;
    RunCheatLine(line);
}

void CProject::RunCheatLine(const std::string& line)
{
    const SProjectServices& services = ProjectServices();
    if (line == "helpers")
    {
        // Repeating the word toggles the second flag and keeps the first.
        const bool both = services.m_HasDebugFlags && services.m_HasDebugFlags(3);
        if (both && services.m_ClearDebugFlags)
            services.m_ClearDebugFlags(2);
        else if (!both && services.m_SetDebugFlags)
            services.m_SetDebugFlags(3);
    }
    if (StartsWith(line, "renderer") && services.m_RendererCommand)
        services.m_RendererCommand(line.substr(8));
    if (StartsWith(line, "audio ") && services.m_SoundCommand)
        services.m_SoundCommand(line.substr(6));
    if (StartsWith(line, "music ") && services.m_MusicCommand)
        services.m_MusicCommand(line.substr(6));
    if (services.m_ClearAchievementsCommand)
    {
        if (StartsWith(line, "clear achievements"))
            services.m_ClearAchievementsCommand(ArgumentFrom(line, 19, 20));
        else if (StartsWith(line, "clrach"))
            services.m_ClearAchievementsCommand(ArgumentFrom(line, 7, 10));
    }
    if ((StartsWith(line, "gain achievements") || StartsWith(line, "gach")) &&
        services.m_GainAchievementsCommand)
        services.m_GainAchievementsCommand("all");

    m_CheatMapTarget.Reset();
    if (line == "all_items")
    {
        const std::shared_ptr<CClassTypeInfo> item = FindClassByName("CItem", false);
        auto items = m_CurrentMap && item ? m_CurrentMap->FindObjects(item.get()) : nullptr;
        if (!items)
            return;
        for (const std::shared_ptr<CHierarchyObject>& object : items->GetObjects())
        {
            if (object && std::string_view(object->GetClassName()) == "CItem")
                object->OnCheat(object->GetName());
        }
        return;
    }
    if (SwitchToMapByCheat(line))
    {
        OX_LOG_INFO("ExecuteCheats", 1, "Cheat!!!");
        return;
    }
    if (!m_CheatMapTarget.IsEmpty())
        return;
    for (auto& [entry, record] : m_Maps)
    {
        if (record.m_Hierarchy && !record.m_NeedsLoading)
            BroadcastCheat(*record.m_Hierarchy, line);
    }
    if (CHierarchy* own = GetCHierarchy())
        BroadcastCheat(*own, line);
}

void CProject::ToggleFramePhaseChart()
{
    const SProjectServices& services = ProjectServices();
    if (!services.m_CheatsEnabled || !services.m_CheatsEnabled())
        return;
    if (!services.m_KeyJustReleased || !services.m_KeyJustReleased(kKeyF6))
        return;
    if (services.m_ModifierMask && services.m_ModifierMask() != 0)
        return;
    IGfxRenderer* renderer = HierarchyServices().m_Renderer;
    if (!renderer)
        return;
    std::shared_ptr<IGfxScene2D> overlay = renderer->GetOverlayScene();
    if (m_FramePhaseChart)
    {
        if (overlay)
            overlay->RemoveObject(m_FramePhaseChart);
        m_FramePhaseChart.reset();
        return;
    }
    std::shared_ptr<IGfxChart2D> chart = renderer->CreateChart2D();
    if (!chart)
        return;
    if (overlay)
        overlay->AddObject(chart);
    SetUpChart(*chart);
    m_FramePhaseChart = chart;
}

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::ExecuteCheats(const std::string& word)
{
    for (const auto& [entry, record] : m_Hierarchies)
    {
        if (entry && entry->GetCheat() == word)
        {
            OX_LOG_INFO("ExecuteCheats", 1, "Cheat in game content!!!");
            return entry;
        }
    }
    for (const auto& [entry, record] : m_Hierarchies)
    {
        if (record.m_Hierarchy && !record.m_NeedsLoading)
            BroadcastCheat(*record.m_Hierarchy, word);
    }
    return nullptr;
}

// ---- Command lines and dumps --------------------------------------------------------------

bool CProject::ExecuteCommandLine(const std::string& text)
{
    std::shared_ptr<CProject> project = GetCurrent();
    if (!project || !ProjectServices().m_ExecuteCommand)
        return false;
    return ProjectServices().m_ExecuteCommand(text, project);
}

bool CProject::CreateHierarchyDump(const std::string& fileName, const std::shared_ptr<CHierarchy>& hierarchy)
{
    const std::shared_ptr<CHierarchy> target = hierarchy ? hierarchy : m_CurrentMap;
    // A bare file name only: a dump never lands outside its folder.
    if (!target || fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\") != std::string::npos)
    {
        OX_LOG_ERROR("CreateHierarchyDump", 1, "Hierarchy dump %s not saved", fileName.c_str());
        return false;
    }
    std::vector<std::string> roots;
    if (ProjectServices().m_RootPaths)
        roots = ProjectServices().m_RootPaths();
    // Without a root the dump goes to the working folder, never to "/".
    std::error_code error;
    const std::string folder = roots.empty() ? std::filesystem::current_path(error).string() : roots.front();
    const std::string path = Util::ToOsPath(folder + "/" + fileName);
    std::shared_ptr<IStreamWriter> writer = Util::CreateFileWriter(path);
    if (!writer || !Util::FinishWrite(*writer, target->SaveToXmlStream(writer)))
    {
        OX_LOG_ERROR("CreateHierarchyDump", 1, "Hierarchy dump %s/%s not saved", folder.c_str(),
                     fileName.c_str());
        return false;
    }
    OX_LOG_INFO("CreateHierarchyDump", 1, "Hierarchy dump saved to %s/%s", folder.c_str(), fileName.c_str());
    return true;
}

void CProject::CreateHierarchyDumps()
{
    if (m_CurrentMap)
        CreateHierarchyDump("hierarchy_dump.vellmap", m_CurrentMap);
    if (m_StructureHierarchy)
        CreateHierarchyDump("structure_hierarchy_dump.vellmap", m_StructureHierarchy);
}
} // namespace ox
