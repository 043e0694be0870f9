#pragma once

// The project: the root of the project hierarchy and the owner of the game's
// hierarchies. This holds only what the object model asks of it so far (the
// deferred removals, templates, the dialog hierarchy and the current-project
// link); loading, saving, game content and the frame loop come with the
// project subsystem.

#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/ObjectRoles.h"

#include <memory>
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

private:
    std::vector<std::weak_ptr<CHierarchyObject>> m_DeferredRemovals;
    std::shared_ptr<CHierarchy> m_Templates;
    std::shared_ptr<CHierarchy> m_Dialogs;
    int m_ContentKind = 0;
    bool m_FastForwarding = false;
    bool m_StateFlag = false;
};
} // namespace ox
