// Pointer moves through the widgets input manager over 2,000 widgets against
// bare hit tests for the same points. The manager adds hover bookkeeping and
// listener calls to each search; the bar is 1.5x the bare hit tests, with a
// filter entry in force and with force-no-filter.

#include "HierarchyAndObjects/Hierarchy.h"
#include "Input/WidgetsInputManager.h"
#include "RTTI/RttiSystem.h"
#include "Widgets/Widget.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ox
{
namespace
{
constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr float kSide = 20.0f;

struct SScene
{
    SScene()
    {
        static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        scene = CHierarchy::Create("bench");
        for (int row = 0; row < kRows; ++row)
        {
            for (int column = 0; column < kColumns; ++column)
            {
                auto widget = scene->CreateObject("w", CWidget::GetStaticTypeInfoRaw(), nullptr);
                auto* w = static_cast<CWidget*>(widget.get());
                w->SetPosition(vec2{column * kSide, row * kSide});
                w->SetWidth(kSide);
                w->SetHeight(kSide);
            }
        }
        for (int i = 0; i < 100; ++i)
            points.push_back(vec2{static_cast<float>((i * 37) % (kColumns * 20)) + 5.0f,
                                  static_cast<float>((i * 53) % (kRows * 20)) + 5.0f});
    }
    std::shared_ptr<CHierarchy> scene;
    std::vector<vec2> points;
};

enum EFilter
{
    kFilterEntry,
    kForceNoFilter,
};

std::shared_ptr<CWidgetsInputManager> MakeManager(SScene& scene, int filter)
{
    auto manager = CWidgetsInputManager::Create();
    manager->InstallHierarchyHooks();
    manager->SetHierarchy(scene.scene);
    IActiveWidgetsFilter& widgets = *manager->GetActiveWidgetsFilter();
    widgets.BlockClass("CItemObject", EInputPriority::TUTORIAL);
    widgets.AllowClass("CPanel", EInputPriority::TUTORIAL);
    widgets.SetForceNoFilter(filter == kForceNoFilter);
    return manager;
}

void BM_ManagerPointerMoves(benchmark::State& state)
{
    SScene scene;
    auto manager = MakeManager(scene, static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const vec2& point : scene.points)
            manager->OnMouseMove(point, 0);
    manager.reset();
    CWidgetsInputManager::UninstallHierarchyHooks();
}

void BM_BareHitTests(benchmark::State& state)
{
    SScene scene;
    auto manager = MakeManager(scene, static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const vec2& point : scene.points)
            benchmark::DoNotOptimize(scene.scene->HitTest(point, false));
    manager.reset();
    CWidgetsInputManager::UninstallHierarchyHooks();
}
} // namespace

BENCHMARK(BM_ManagerPointerMoves)->Arg(kFilterEntry)->Arg(kForceNoFilter);
BENCHMARK(BM_BareHitTests)->Arg(kFilterEntry)->Arg(kForceNoFilter);
} // namespace ox
