#pragma once

// A project with a structure hierarchy (and its current-map binder), a main
// game content with two chapters of maps, and a main menu outside it. Every
// map has its hierarchy already; switchers are made in them on demand.

#include "HierarchyAndObjects/HierarchyBinder.h"
#include "LogCapture.h"
#include "ProjectFixture.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "Widgets/HierarchySwitcher.h"
#include "Widgets/SwitcherKinds.h"

#include <vector>

namespace ox
{
// A switcher that activates itself whenever its map is entered (as a map's
// entry actions do) and records the reason bits of every fast-forward of its
// hierarchy.
class CSwitchProbe : public CHierarchySwitcher
{
    OX_RTTI_CLASS(CSwitchProbe, CHierarchySwitcher)
public:
    void EnterLocation() override
    {
        CHierarchySwitcher::EnterLocation();
        if (m_Reactivate)
            SetActive(true);
    }
    bool CanFastForward(float& time) override
    {
        if (CHierarchy* hierarchy = GetCHierarchy())
            m_FastForwardModes.push_back(hierarchy->GetFastForwardMode());
        time = 0.0f;
        return false;
    }
    void OnCheat(const std::string& word) override { m_Cheats.push_back(word); }
    bool m_Reactivate = false;
    std::vector<uint32_t> m_FastForwardModes;
    std::vector<std::string> m_Cheats;
};
} // namespace ox

namespace ox::test
{
class ProjectSwitchFixture : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        m_Structure = CHierarchy::Create("structure");
        auto binder = std::dynamic_pointer_cast<CHierarchyBinder>(m_Structure->CreateObject(
            "currHier", CHierarchyBinder::GetStaticTypeInfoRaw(), m_Structure->GetRoot()));
        m_Project->SetStructureHierarchy(m_Structure, binder);
        m_Main = Make<CProject_GameContent>("Main");
        m_Chapter1 = Make<CProject_Chapter>("Chapter1", m_Main);
        m_Chapter2 = Make<CProject_Chapter>("Chapter2", m_Main);
        m_A = Map<CProject_Location>("a", m_Chapter1);
        m_B = Map<CProject_Location>("b", m_Chapter1);
        m_C = Map<CProject_Location>("c", m_Chapter2);
        m_Menu = Map<CProject_Hierarchy>("menu", m_Project);
        m_Project->SetMainMenuEntry(m_Menu);
        ProjectServices().m_PostQuit = [this] { ++m_Quits; };
    }

    void TearDown() override
    {
        ProjectServices() = SProjectServices();
        CProject::SetInputResetRequest(false);
    }

    // An entry of class T under parent with a loaded map of its own: in the
    // game content's cache when it lies in one, else in the project's maps.
    template <class T>
    std::shared_ptr<T> Map(const char* name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto entry = Make<T>(name, parent);
        entry->SetFileName(std::string(name) + ".vellmap");
        SMapRecord record;
        record.m_Hierarchy = CHierarchy::Create(name);
        record.m_Hierarchy->GetRoot();
        record.m_FileName = entry->GetFileName();
        if (auto content = CProject::GetOwnerGameContent(entry))
            content->GetHierarchies().emplace_back(entry, record);
        else
            m_Project->AddMapRecord(entry, record);
        return entry;
    }

    std::shared_ptr<CHierarchy> MapOf(const std::shared_ptr<CProject_Hierarchy>& entry) const
    {
        return m_Project->FindHierarchyEntry(entry);
    }

    // A switcher of class T in the entry's map, leading to target.
    template <class T = CHierarchySwitcher>
    std::shared_ptr<T> Switcher(const std::shared_ptr<CProject_Hierarchy>& in,
                                const std::shared_ptr<CProject_Hierarchy>& target, const char* name = "door")
    {
        std::shared_ptr<CHierarchy> map = MapOf(in);
        auto switcher =
            std::dynamic_pointer_cast<T>(map->CreateObject(name, T::GetStaticTypeInfoRaw(), map->GetRoot()));
        if (target)
            switcher->SetTarget(target);
        return switcher;
    }

    // Plays the entry as the current map of the main content.
    void StartIn(const std::shared_ptr<CProject_Hierarchy>& entry)
    {
        if (CProject::GetOwnerGameContent(entry))
            m_Project->SetCurrentGameContent(m_Main);
        m_Project->SetCurrentMapEntry(entry);
    }

    // Collects the current map's switchers again (as entering it does) and
    // activates the one given.
    void Activate(const std::shared_ptr<CHierarchySwitcher>& switcher)
    {
        m_Project->SetCurrentMapEntry(m_Project->GetCurrentMapEntry());
        switcher->SetActive(true);
    }

    std::shared_ptr<CHierarchy> m_Structure;
    std::shared_ptr<CProject_GameContent> m_Main;
    std::shared_ptr<CProject_Chapter> m_Chapter1;
    std::shared_ptr<CProject_Chapter> m_Chapter2;
    std::shared_ptr<CProject_Location> m_A;
    std::shared_ptr<CProject_Location> m_B;
    std::shared_ptr<CProject_Location> m_C;
    std::shared_ptr<CProject_Hierarchy> m_Menu;
    int m_Quits = 0;
};
} // namespace ox::test
