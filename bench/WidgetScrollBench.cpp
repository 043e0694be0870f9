// A gliding scroll area moving an anchor of 500 children, frame by frame,
// against setting that anchor's position directly each frame. The area adds
// the glide curve and two coordinate conversions of the anchor's corners;
// the bar is 2x the direct moves.

#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/RttiSystem.h"
#include "Widgets/ScrollArea.h"

#include <benchmark/benchmark.h>

namespace ox
{
namespace
{
constexpr int kChildren = 500;
constexpr float kFrame = 1.0f / 60.0f;

struct SScrollScene
{
    SScrollScene()
    {
        static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        scene = CHierarchy::Create("bench");
        area = std::static_pointer_cast<CScrollArea>(
            scene->CreateObject("area", CScrollArea::GetStaticTypeInfoRaw(), nullptr));
        area->SetWidth(400.0f);
        area->SetHeight(300.0f);
        anchor = std::static_pointer_cast<CHierarchyObject2D>(
            scene->CreateObject("anchor", CHierarchyObject2D::GetStaticTypeInfoRaw(), area));
        anchor->SetWidth(400.0f);
        anchor->SetHeight(100000.0f);
        for (int i = 0; i < kChildren; ++i)
        {
            auto child = std::static_pointer_cast<CHierarchyObject2D>(
                scene->CreateObject("item", CHierarchyObject2D::GetStaticTypeInfoRaw(), anchor));
            child->SetPosition(vec2{0.0f, static_cast<float>(i) * 20.0f});
            child->SetWidth(400.0f);
            child->SetHeight(20.0f);
        }
        area->SetAnchor(anchor);
    }
    std::shared_ptr<CHierarchy> scene;
    std::shared_ptr<CScrollArea> area;
    std::shared_ptr<CHierarchyObject2D> anchor;
};

void BM_ScrollAreaGlide(benchmark::State& state)
{
    SScrollScene s;
    for (auto _ : state)
    {
        if (!s.area->IsGliding())
        {
            s.area->ScrollTo(0.0f, true, false);
            s.area->StartInertia(0.0f, 950.0f);
        }
        s.area->Update(kFrame);
    }
}

void BM_AnchorSetPosition(benchmark::State& state)
{
    SScrollScene s;
    float y = 0.0f;
    for (auto _ : state)
    {
        y = y < -450.0f ? 0.0f : y - 8.0f;
        s.anchor->SetPosition(vec2{0.0f, y});
        benchmark::DoNotOptimize(s.anchor->GetPositionAbsolute());
    }
}

BENCHMARK(BM_ScrollAreaGlide);
BENCHMARK(BM_AnchorSetPosition);
} // namespace
} // namespace ox
