// A gliding scroll area moving an anchor of 500 children, frame by frame,
// against setting that anchor's position directly each frame under a plain
// widget. Both frames update the subtree (the children's transformations);
// the area adds the glide curve and the conversions of the anchor's corners.
// The bar is 2x the direct moves.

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
    // The anchor under a scroll area, or under a plain widget.
    explicit SScrollScene(const CClassTypeInfo* parentType)
    {
        static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        scene = CHierarchy::Create("bench");
        area = std::static_pointer_cast<CWidget>(scene->CreateObject("area", parentType, nullptr));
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
    }
    std::shared_ptr<CHierarchy> scene;
    std::shared_ptr<CWidget> area;
    std::shared_ptr<CHierarchyObject2D> anchor;
};

void BM_ScrollAreaGlide(benchmark::State& state)
{
    SScrollScene s(CScrollArea::GetStaticTypeInfoRaw());
    auto& area = static_cast<CScrollArea&>(*s.area);
    area.SetAnchor(s.anchor);
    for (auto _ : state)
    {
        if (!area.IsGliding())
        {
            area.ScrollTo(0.0f, true, false);
            area.StartInertia(0.0f, 950.0f);
        }
        area.Update(kFrame);
    }
}

void BM_AnchorSetPosition(benchmark::State& state)
{
    SScrollScene s(CWidget::GetStaticTypeInfoRaw());
    float y = 0.0f;
    for (auto _ : state)
    {
        y = y < -450.0f ? 0.0f : y - 8.0f;
        s.anchor->SetPosition(vec2{0.0f, y});
        s.area->Update(kFrame);
    }
}

BENCHMARK(BM_ScrollAreaGlide);
BENCHMARK(BM_AnchorSetPosition);
} // namespace
} // namespace ox
