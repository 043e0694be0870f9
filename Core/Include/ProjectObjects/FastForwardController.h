#pragma once

// The automatic play-through tool as the project drives it: what the frame,
// the map switch and the save preparation ask of it. The tool itself is a
// later subsystem; this class holds only those questions and notices, with
// plain state that the tool (or a test) sets.

#include <cstdint>
#include <memory>

namespace ox
{
class CHierarchyObject;
class CProject;
class CProject_GameContent;

class CFastForwardController
{
public:
    virtual ~CFastForwardController() = default;

    // Whether the play-through runs; automatic play; its saving mode; whether
    // map resources are left unloaded and frames undrawn while it runs.
    bool IsRunning() const { return m_Running; }
    // What the project asks: the play-through runs (the project then loads
    // synchronously and reports itself fast-forwarding).
    bool IsFastForwarding() const { return m_Running; }
    bool IsAutomatic() const { return m_Automatic; }
    bool IsSavingMode() const { return m_SavingMode; }
    bool SkipsResourceLoading() const { return m_SkipResourceLoading; }
    bool IsNoRender() const { return m_NoRender; }

    // Starts the play-through in its first mode or in its saving mode.
    virtual bool Start(int32_t value);
    virtual bool StartSaving(int32_t value);
    // The project that made the controller.
    virtual void Initialize(const std::shared_ptr<CProject>& project) { m_Project = project; }
    std::shared_ptr<CProject> GetProject() const { return m_Project.lock(); }
    // A request to fast-forward the current map; false when refused.
    virtual bool FastForward(int32_t request)
    {
        m_LastRequest = request;
        return false;
    }
    // The play-through's first game content, started once the project has
    // loaded synchronously.
    virtual void StartFirstGameContent() { ++m_FirstContentStarts; }
    // The game content the project changes to (empty: none).
    virtual void SetGameContent(const std::shared_ptr<CProject_GameContent>& content)
    {
        m_GameContent = content;
    }
    std::shared_ptr<CProject_GameContent> GetGameContent() const { return m_GameContent.lock(); }
    // Notices from the project.
    virtual void OnGameContentLeft() { ++m_ContentsLeft; }
    virtual void OnMapEntered() { ++m_MapsEntered; }
    virtual void Update(const std::shared_ptr<CHierarchyObject>& binder, float delta);

    bool m_Running = false;
    bool m_Automatic = false;
    bool m_SavingMode = false;
    bool m_SkipResourceLoading = false;
    bool m_NoRender = false;
    int m_ContentsLeft = 0;
    int m_MapsEntered = 0;
    int m_Updates = 0;
    int m_FirstContentStarts = 0;
    int32_t m_LastRequest = -1;

private:
    std::weak_ptr<CProject> m_Project;
    std::weak_ptr<CProject_GameContent> m_GameContent;
};
} // namespace ox
