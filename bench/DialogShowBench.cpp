// Showing and hiding (time 0) a dialog of 200 widgets against what that
// cannot avoid: moving its subtree into the project hierarchy's dialogs
// scene and back, and giving it the dialogs' render group. The dialog's own
// steps (stack, events, background hand-over) should keep the show and hide
// within three times the baseline: compare the two results of one run.

#include "GameObjects/Dialog.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "Objects/Scene2D.h"
#include "ProjectObjects/Project.h"
#include "RTTI/RttiSystem.h"
#include "Widgets/Panel.h"

#include <benchmark/benchmark.h>

namespace ox
{
namespace
{
constexpr int kWidgets = 200;

struct SDialogSetup
{
    SDialogSetup()
    {
        static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        projectHierarchy = CHierarchy::Create("project");
        project = std::dynamic_pointer_cast<CProject>(
            projectHierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        projectHierarchy->SetOwner(project);
        dialogs = CHierarchy::Create("dialogs");
        dialogs->SetOwner(project);
        dialog = std::dynamic_pointer_cast<CDialog>(
            dialogs->CreateObject("dialog", CDialog::GetStaticTypeInfoRaw(), dialogs->GetRoot()));
        for (int i = 0; i < kWidgets; ++i)
            dialogs->CreateObject("w", CPanel::GetStaticTypeInfoRaw(), dialog);
        // The scene exists after the first show: both runs start with it.
        dialog->ShowDialog(nullptr, 0.0f);
        dialog->HideDialog(false, 0.0f);
        scene = projectHierarchy->FindObject("dialogs_scene");
    }

    std::shared_ptr<CHierarchy> projectHierarchy;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CHierarchy> dialogs;
    std::shared_ptr<CDialog> dialog;
    std::shared_ptr<CHierarchyObject> scene;
};

void BM_DialogShowAndHide(benchmark::State& state)
{
    SDialogSetup setup;
    for (auto _ : state)
    {
        setup.dialog->ShowDialog(nullptr, 0.0f);
        setup.dialog->HideDialog(false, 0.0f);
    }
}
BENCHMARK(BM_DialogShowAndHide);

void BM_DialogSubtreeMoveBaseline(benchmark::State& state)
{
    SDialogSetup setup;
    const std::shared_ptr<CHierarchyObject> dialog = setup.dialog;
    for (auto _ : state)
    {
        setup.dialogs->MoveObject(dialog, setup.scene, false);
        setup.dialog->SetRenderGroupRecursive(
            static_cast<EVellRenderGroup::TYPE>(CDialog::kDialogRenderGroup));
        setup.projectHierarchy->MoveObject(dialog, setup.dialogs->GetRoot(), false);
    }
}
BENCHMARK(BM_DialogSubtreeMoveBaseline);
} // namespace
} // namespace ox
