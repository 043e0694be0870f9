#pragma once

// The project: the root of the project hierarchy and the owner of the game's
// hierarchies. This holds only what the object model asks of it so far (the
// deferred removals, templates, the dialog hierarchy and the current-project
// link); loading, saving, game content and the frame loop come with the
// project subsystem.

#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/ObjectRoles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CHierarchy;

class CProject : public CHierarchyRoot, public IHierarchyOwnerRole
{
    OX_RTTI_CLASS(CProject, CHierarchyRoot)
public:
    CProject();
    ~CProject() override;

    // The current project, empty when none.
    static std::shared_ptr<CProject> GetCurrent();
    static void SetCurrent(const std::shared_ptr<CProject>& project);

    // Removes every queued object that still lives from its hierarchy.
    void ProcessDeferredRemovals();
    size_t GetDeferredRemovalCount() const { return m_DeferredRemovals.size(); }

    void SetTemplateHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) { m_Templates = hierarchy; }
    void SetDialogHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) { m_Dialogs = hierarchy; }
    void SetContentKind(int kind) { m_ContentKind = kind; }
    int GetContentKind() const { return m_ContentKind; }
    void SetFastForwarding(bool on) { m_FastForwarding = on; }
    // The in-game-menu flag: true while the in-game menu holds the game (the
    // project's frame sets it; sound then runs with a time step of 0).
    bool GetStateFlag() const { return m_StateFlag; }
    void SetStateFlag(bool on) { m_StateFlag = on; }

    void DeleteLater(const std::shared_ptr<CHierarchyObject>& object) override;
    using CHierarchyObject::DeleteLater;
    // The template root's child named by the kind's suffix, trying each lower
    // suffix down to the bare name; kind 5 is the current content kind.
    std::shared_ptr<CHierarchyObject> FindTemplate(std::string_view name, int contentKind) override;
    std::shared_ptr<CHierarchy> GetDialogHierarchy() override { return m_Dialogs; }
    // Fires "OnOpenDialog" when the stack was empty, else "OnShowDialog".
    void OnDialogOpened(bool stackWasEmpty) override;
    bool IsFastForwarding() const override { return m_FastForwarding; }
    void QueryGameSound(const std::string& name) override;
    bool PlayGameSound(const std::string& name) override;

    // What the engine core reads ahead of the real project load.
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetCompanyName() const { return m_CompanyName; }
    bool IsCollectorsEdition() const { return m_IsCE; }
    // The edition the profiles are kept for: "Survey", else "CE" or "SE".
    std::string GetProfileVariant() const;
    bool GetUseDepthBuffer() const { return m_UseDepthBuffer; }
    uint8_t GetRequiredMinimumShaderModel() const { return m_RequiredMinimumShaderModel; }
    // Closing comes with the project subsystem; the core's pre-read closes
    // without opening, saving or finalising anything.
    void Close(bool) {}

private:
    std::vector<std::weak_ptr<CHierarchyObject>> m_DeferredRemovals;
    std::shared_ptr<CHierarchy> m_Templates;
    std::shared_ptr<CHierarchy> m_Dialogs;
    int m_ContentKind = 0;
    bool m_FastForwarding = false;
    std::string m_GameName = "UNKNOWN_GAME_NAME";
    std::string m_CompanyName = "Wendelby";
    bool m_Survey = false;
    bool m_IsCE = true;
    bool m_UseDepthBuffer = false;
    uint8_t m_RequiredMinimumShaderModel = 0;
    bool m_StateFlag = false;
};
} // namespace ox
