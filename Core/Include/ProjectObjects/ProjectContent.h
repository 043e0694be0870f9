#pragma once

// Groups of project entries and the game contents: a content (the main game,
// the collector's-edition content or the extras) is a group whose entries
// form one playable game, and a content provider hands out downloadable
// contents.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "ProjectObjects/MapRecord.h"
#include "RTTI/ReferencePtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CProject_CutSceneWorkingThread;
class CProject_Hierarchy;

class CProject_Group : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Group, CHierarchyObject)
public:
    bool IsCEOnly() const { return m_CEOnly; }

private:
    bool m_CEOnly = false;
};

class CProject_Chapter : public CProject_Group
{
    OX_RTTI_CLASS(CProject_Chapter, CProject_Group)
};

class CProject_GameContent : public CProject_Group
{
    OX_RTTI_CLASS(CProject_GameContent, CProject_Group)
public:
    // Values of "Game Content Type".
    enum EContentType : int32_t
    {
        Standard = 0,
        CollectorsEdition = 1,
        Extras = 2,
        // Reported by the project when no content is being played.
        NoContent = 4,
    };

    CProject_GameContent();
    ~CProject_GameContent() override;

    int32_t GetGameContentType() const { return m_GameContentType; }
    void SetGameContentType(int32_t type) { m_GameContentType = type; }
    bool IsMainContent() const { return m_MainContent; }
    bool IsExtrasContent() const { return m_ExtrasContent; }
    bool IsSaveDisabled() const { return m_SaveDisabled; }
    bool AreAchievementsAllowed() const { return m_AllowAchievements; }
    bool IsTrackingEnabled() const { return m_EnableTracking; }
    std::shared_ptr<CProject_Hierarchy> GetStartupHierarchy() const;

    // Asynchronous load and save, polled by the working-thread cut scenes.
    void PollAsyncLoading();
    void PollAsyncSaving();

    // The maps of the content's entries that it cached.
    const MapList& GetHierarchies() const { return m_Hierarchies; }
    MapList& GetHierarchies() { return m_Hierarchies; }
    // Records the content's map entries (those with a file name below it).
    void CacheMaps();
    std::shared_ptr<CHierarchy> FindHierarchyEntry(const std::shared_ptr<CProject_Hierarchy>& entry) const;
    // Empty when no record holds the hierarchy.
    std::string GetHierarchyFileName(const std::shared_ptr<CHierarchy>& hierarchy) const;

private:
    reference_ptr<CProject_CutSceneWorkingThread> m_NewGameScreen;
    reference_ptr<CProject_CutSceneWorkingThread> m_FromSaveScreen;
    reference_ptr<CProject_Hierarchy> m_StartupHierarchy;
    int32_t m_GameContentType = Standard;
    bool m_SaveDisabled = false;
    bool m_MainContent = true;
    bool m_ExtrasContent = false;
    bool m_AllowAchievements = true;
    bool m_EnableTracking = true;
    bool m_GameContentMigrated = false;
    MapList m_Hierarchies;
};

class CProject_ContentProvider : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_ContentProvider, CHierarchyObject)
public:
    CProject_ContentProvider();
    ~CProject_ContentProvider() override;

    // Whether the content is one of "Downloadable Contents".
    bool ProvidesContent(const std::shared_ptr<CProject_GameContent>& content) const;

private:
    std::vector<reference_ptr<CProject_GameContent>> m_DownloadableContents;
};
} // namespace ox
