// The drawables with caller-built geometry, each against a baseline in the
// same run:
// - the particle emitter's vertex build for 10,000 particles against a plain
//   loop writing the same 40,000 vertices (target: at most 1.5x);
// - the GUI drawable's copy and conversion of 50,000 vertices against a
//   memcpy of them (target: at most 3x);
// - a 10,000-vertex custom 2-D drawable rewritten in the editing mode and
//   rebuilt: the "allocs" counter must stay 0.

#include "Interfaces/2D/GfxCustom2D.h"
#include "Interfaces/2D/GfxParticleEmitter2D.h"
#include "Interfaces/2D/GfxUI2D.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Renderer.h"
#include "ResourcesAllocations.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using namespace ox;

constexpr size_t kParticles = 10000;
constexpr int kGuiVertices = 50000;

std::vector<SGfxParticle2D> MakeParticles()
{
    std::vector<SGfxParticle2D> particles(kParticles);
    for (size_t i = 0; i < kParticles; ++i)
    {
        particles[i].x = float(i % 100);
        particles[i].y = float(i / 100);
        particles[i].rotation = float(i) * 0.01f;
        particles[i].width = particles[i].height = 4.0f;
        particles[i].alpha = 0.5f;
    }
    return particles;
}

void ParticleUpdateVB(benchmark::State& state)
{
    std::shared_ptr<IGfxRenderer> holder = CGfxRenderer::CreateInstance(SGfxRendererStartup{});
    auto* renderer = static_cast<CGfxRenderer*>(holder.get());
    auto emitter = std::static_pointer_cast<IGfxParticleEmitter2D>(renderer->CreateParticleEmitter2D());
    emitter->SetParticles(MakeParticles());
    emitter->Load();
    IRenderer& system = *CGfxRenderer::GetActiveRenderSystem();
    emitter->AsParticleEmitter2D()->PreRender(system);
    for (auto _ : state)
    {
        // A new colour marks only the vertices dirty.
        emitter->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        emitter->AsParticleEmitter2D()->PreRender(system);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
    renderer->Finalize();
}
BENCHMARK(ParticleUpdateVB)->Unit(benchmark::kMicrosecond);

// The same corners and colours written by a plain loop into a plain array.
void ParticlePlainLoop(benchmark::State& state)
{
    const std::vector<SGfxParticle2D> particles = MakeParticles();
    std::vector<SGfxVertex2D> vertices(kParticles * 4);
    std::vector<SGfxVertex2D> target(kParticles * 4);
    for (auto _ : state)
    {
        SGfxVertex2D* out = vertices.data();
        for (const SGfxParticle2D& p : particles)
        {
            const float a = p.width / 2.0f, b = p.height / 2.0f;
            const float c = float(std::cos(double(p.rotation))), s = float(std::sin(double(p.rotation)));
            const uint32_t packed = PackColor({p.red, p.green, p.blue, p.alpha});
            out[0] = {p.x - a * c + b * s, p.y - a * s - b * c, 0.0f, packed, p.left, p.top};
            out[1] = {p.x + a * c + b * s, p.y + a * s - b * c, 0.0f, packed, p.right, p.top};
            out[2] = {p.x - a * c - b * s, p.y - a * s + b * c, 0.0f, packed, p.left, p.bottom};
            out[3] = {p.x + a * c - b * s, p.y + a * s + b * c, 0.0f, packed, p.right, p.bottom};
            out += 4;
        }
        std::memcpy(target.data(), vertices.data(), vertices.size() * sizeof(SGfxVertex2D));
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}
BENCHMARK(ParticlePlainLoop)->Unit(benchmark::kMicrosecond);

void GuiCopyAndConvert(benchmark::State& state)
{
    std::shared_ptr<IGfxRenderer> holder = CGfxRenderer::CreateInstance(SGfxRendererStartup{});
    auto* renderer = static_cast<CGfxRenderer*>(holder.get());
    std::shared_ptr<IGfxUI2D> gui = renderer->CreateUI2D();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(gui->GetContext());
    {
        ImDrawList list(ImGui::GetDrawListSharedData());
        for (int i = 0; i < kGuiVertices; ++i)
            list.VtxBuffer.push_back({ImVec2(float(i), 1.0f), ImVec2(0.5f, 0.5f), 0xFF8040C0u});
        for (int i = 0; i + 2 < kGuiVertices; i += 3)
            for (int k = 0; k < 3; ++k)
                list.IdxBuffer.push_back(ImDrawIdx(i + k));
        ImDrawCmd cmd;
        cmd.ClipRect = ImVec4(0, 0, 100, 100);
        cmd.ElemCount = unsigned(list.IdxBuffer.Size);
        list.CmdBuffer.push_back(cmd);
        ImDrawList* lists[1] = {&list};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.TotalVtxCount = list.VtxBuffer.Size;
        data.TotalIdxCount = list.IdxBuffer.Size;
        IRenderer& system = *CGfxRenderer::GetActiveRenderSystem();
        for (auto _ : state)
            benchmark::DoNotOptimize(gui->AsUI2D()->RenderDrawData(system, &data));
    }
    ImGui::SetCurrentContext(previous);
    state.SetItemsProcessed(int64_t(state.iterations()) * kGuiVertices);
    gui.reset();
    renderer->Finalize();
}
BENCHMARK(GuiCopyAndConvert)->Unit(benchmark::kMicrosecond);

void GuiMemcpyBaseline(benchmark::State& state)
{
    std::vector<ImDrawVert> source(kGuiVertices), target(kGuiVertices);
    std::vector<ImDrawIdx> indices(kGuiVertices), indexTarget(kGuiVertices);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(ImDrawVert));
        std::memcpy(indexTarget.data(), indices.data(), indices.size() * sizeof(ImDrawIdx));
        benchmark::DoNotOptimize(target.data());
        benchmark::DoNotOptimize(indexTarget.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kGuiVertices);
}
BENCHMARK(GuiMemcpyBaseline)->Unit(benchmark::kMicrosecond);

void Custom2DEditingRewrite(benchmark::State& state)
{
    std::shared_ptr<IGfxRenderer> holder = CGfxRenderer::CreateInstance(SGfxRendererStartup{});
    auto* renderer = static_cast<CGfxRenderer*>(holder.get());
    auto custom = std::static_pointer_cast<IGfxCustom2D>(renderer->CreateCustom2D());
    constexpr uint32_t n = 10000;
    custom->Reserve(1, n, n / 3);
    custom->Load();
    IRenderer& system = *CGfxRenderer::GetActiveRenderSystem();
    // One rewrite first, so the buffers and scratch space exist.
    const auto rewrite = [&](float shift)
    {
        custom->BeginUpdate();
        for (uint32_t i = 0; i < n; ++i)
        {
            custom->AddVertex(float(i % 100) + shift, float(i / 100));
            custom->AddColor({1.0f, 0.5f, 0.25f, 1.0f});
            custom->AddTexCoord(0.5f, 0.5f);
        }
        for (uint32_t i = 0; i + 2 < n; i += 3)
            custom->AddTriangle(i, i + 1, i + 2);
        custom->EndUpdate();
        custom->AsCustom2D()->PreRender(system);
    };
    rewrite(0.0f);
    const uint64_t before = ox::bench::AllocationCount();
    float shift = 0.0f;
    for (auto _ : state)
        rewrite(shift += 1.0f);
    state.counters["allocs"] = double(ox::bench::AllocationCount() - before);
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    renderer->Finalize();
}
BENCHMARK(Custom2DEditingRewrite)->Unit(benchmark::kMicrosecond);
} // namespace
