// A frame of N 2-D drawables on the null back end, against a baseline in the
// same run: sorting N key/pointer pairs and one virtual call each. Reported
// per drawable. FrameOfSprites measures the frame's own overhead (drawables
// that only count their draws); FrameOfImages draws real 32x32 images.

#include "BakedTestFont.h"
#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/GfxText2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/Resources/GfxImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace ox;

class CSprite final : public CGfxObject2D
{
public:
    bool Render(IRenderer&) override
    {
        ++m_Draws;
        return true;
    }
    uint64_t m_Draws = 0;
};

// Frames of `count` drawables made by `make` (given the renderer), placed at
// random priorities in one scene.
template <class TMake> void RunFrames(benchmark::State& state, TMake make)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::shared_ptr<IGfxRenderer> holder = CGfxRenderer::CreateInstance(SGfxRendererStartup{});
    auto* renderer = static_cast<CGfxRenderer*>(holder.get());
    std::shared_ptr<IGfxScene2D> scene = renderer->CreateScene2D();
    std::vector<std::shared_ptr<IGfxObject2D>> drawables;
    std::mt19937 random(7);
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<IGfxObject2D> drawable = make(*renderer);
        drawable->SetRenderPriority(random() & 0xFFFFF);
        drawable->Load();
        scene->AddObject(drawable);
        drawables.push_back(drawable);
    }
    SGfxRenderPass pass;
    pass.Scenes = {scene};
    for (auto _ : state)
    {
        renderer->AddRenderPass(pass);
        renderer->Render();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
    scene->RemoveAllObjects();
    drawables.clear();
    renderer->Finalize();
}

void FrameOfSprites(benchmark::State& state)
{
    RunFrames(state, [](CGfxRenderer&)
              { return std::static_pointer_cast<IGfxObject2D>(std::make_shared<CSprite>()); });
}

void FrameOfImages(benchmark::State& state)
{
    RunFrames(state,
              [](CGfxRenderer& renderer)
              {
                  // Binds once; later calls find the name taken and answer empty.
                  renderer.RegisterImage(
                      "sprite", CGfxImage::CreateFromTexture(renderer.GetPlaceholderTexture(), 32, 32));
                  auto image = std::make_shared<CGfxImage2D>();
                  image->SetImageName("sprite");
                  image->SetSize(32.0f, 32.0f);
                  return std::static_pointer_cast<IGfxObject2D>(std::static_pointer_cast<IGfxImage2D>(image));
              });
}

// Rebuilding the buffers of a 200-character text with a shadowed font.
void TextUpdateVBIB(benchmark::State& state)
{
    std::shared_ptr<IGfxRenderer> holder = CGfxRenderer::CreateInstance(SGfxRendererStartup{});
    auto* renderer = static_cast<CGfxRenderer*>(holder.get());
    ox::test::CBakedTestFont font(10, 8, 16);
    font.m_Description.m_HasShadow = true;
    font.m_Description.m_ShadowOffset = {1.0f, 1.0f};
    auto text = std::make_shared<CGfxText2D>();
    text->SetText(std::string(200, 'x'));
    text->CGfxObject2D::Load();
    for (auto _ : state)
        benchmark::DoNotOptimize(text->UpdateVBIB());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    text.reset();
    renderer->Finalize();
}

struct IDrawBaseline
{
    virtual ~IDrawBaseline() = default;
    virtual void Draw() = 0;
};

struct CDrawBaseline final : IDrawBaseline
{
    void Draw() override { benchmark::DoNotOptimize(++m_Draws); }
    uint64_t m_Draws = 0;
};

void BaselineSortAndCall(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<CDrawBaseline> objects(count);
    std::vector<std::pair<uint32_t, IDrawBaseline*>> entries(count);
    std::mt19937 random(7);
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; ++i)
            entries[i] = {static_cast<uint32_t>(random() & 0xFFFFFF), &objects[i]};
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : entries)
            entry.second->Draw();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
} // namespace

BENCHMARK(FrameOfSprites)->Arg(1000)->Arg(5000)->Arg(10000);
BENCHMARK(FrameOfImages)->Arg(1000)->Arg(5000)->Arg(10000);
BENCHMARK(TextUpdateVBIB);
BENCHMARK(BaselineSortAndCall)->Arg(1000)->Arg(5000)->Arg(10000);
