// The frame of the graphics renderer: draw requests, draw lists, drawing per
// target.

#include "Interfaces/GfxDebugOutput.h"
#include "Interfaces/GfxObject.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/GfxViewport.h"
#include "Interfaces/Resources/RendererUtils.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererCommon.h"
#include "Resources/RenderList.h"
#include "Utilities/MathOps.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <set>

namespace ox
{
namespace
{
matrix4 Rows(float a, float b, float c, float d)
{
    matrix4 m;
    m.m[0] = a;
    m.m[1] = b;
    m.m[4] = c;
    m.m[5] = d;
    return m;
}

// The projection of a target turned by quarter turns.
matrix4 RotatedProjection(uint32_t rotation, float w, float h)
{
    matrix4 projection;
    switch (rotation)
    {
    case 0:
        CreateOrthoProjection(projection, w, h);
        return projection;
    case 1:
        CreateOrthoProjection(projection, h, w);
        return projection * Rows(0, 1, -1, 0);
    case 2:
        CreateOrthoProjection(projection, w, h);
        return projection * Rows(-1, 0, 0, -1);
    case 3:
        CreateOrthoProjection(projection, h, w);
        return projection * Rows(0, -1, 1, 0);
    default:
        return projection;
    }
}

CGfxRenderTarget* TargetOf(const std::shared_ptr<IGfxRenderTarget>& target)
{
    return target ? target->AsRenderTarget() : nullptr;
}
} // namespace

RenderList* CGfxRenderer::GetRenderList(uint32_t minKey)
{
    if (m_RenderListsUsed == m_RenderLists.size())
        m_RenderLists.push_back(std::make_unique<RenderList>());
    RenderList* list = m_RenderLists[m_RenderListsUsed++].get();
    list->Reset(minKey);
    return list;
}

void CGfxRenderer::ReleaseRenderList(RenderList* list)
{
    const auto used = m_RenderLists.begin() + static_cast<std::ptrdiff_t>(m_RenderListsUsed);
    const auto it =
        std::find_if(m_RenderLists.begin(), used, [&](const auto& own) { return own.get() == list; });
    if (it == used)
        return;
    // Behind the used lists, the order of the others kept.
    std::rotate(it, it + 1, used);
    --m_RenderListsUsed;
    list->Reset(0);
}

bool CGfxRenderer::AddRenderPass(const SGfxRenderPass& pass)
{
    if (pass.Scenes.empty())
        return false;
    SGfxRenderPass copy = pass;
    if (!copy.Target)
        copy.Target = m_MainWindow;
    if (!copy.Viewport)
        copy.Viewport = m_DefaultViewport;
    m_Passes.push_back(std::move(copy));
    return true;
}

size_t CGfxRenderer::RemoveRenderPasses(uint8_t tag)
{
    std::erase_if(m_Passes, [tag](const SGfxRenderPass& pass) { return pass.Tag == tag; });
    return m_Passes.size();
}

bool CGfxRenderer::RaiseMinRenderKey(uint32_t group, uint32_t priority)
{
    const uint32_t key = CalculateHash(group, priority);
    if (key <= m_MinRenderKey)
        return false;
    m_MinRenderKey = key;
    return true;
}

bool CGfxRenderer::Render()
{
    if (!m_RenderingAllowed)
        return true;
    if (m_ResetRequested)
    {
        // The frame draws nothing else.
        ServeResetRequest();
        UpdateFrameChart();
        EndOfFrame();
        return true;
    }
    UpdateFrameChart();
    if (!m_RenderSystem)
    {
        EndOfFrame();
        return false;
    }
    if (m_RenderSystem->IsResetRequired())
        DoResetRenderer(m_RenderSystem->GetRendererType());
    if (!m_RenderSystem)
    {
        EndOfFrame();
        return false;
    }
    IRenderer& system = *m_RenderSystem;
    system.BeginFrame();
    if (m_IntermediateTexture)
        PrepareIntermediateTexture();
    UpdateDebugLayers();

    std::set<IGfxScene2D*> scenes;
    for (const SGfxRenderPass& pass : m_Passes)
        for (const auto& scene : pass.Scenes)
            if (scene)
                scenes.insert(scene.get());
    RenderList* main = GetRenderList(m_MinRenderKey);
    RenderList* overlay = GetRenderList(0);
    RenderList* intermediate = GetRenderList(0);
    for (IGfxScene2D* scene : scenes)
        if (CGfxScene2D* scene2D = scene->AsScene2D(); scene2D && scene2D != m_IntermediateScene.get())
            scene2D->CollectOwnDrawables(*main);
    if (m_OverlayScene)
        m_OverlayScene->CollectOwnDrawables(*overlay);
    if (m_IntermediateScene)
        m_IntermediateScene->CollectOwnDrawables(*intermediate);
    // Each drawable brings its buffers up to date once, however many targets
    // draw it.
    main->PrepareAll(system);
    overlay->PrepareAll(system);
    intermediate->PrepareAll(system);

    for (size_t i = 0; i < m_QueuedTargets.size(); ++i)
        if (const std::shared_ptr<CGfxRenderTarget> target = m_QueuedTargets[i].lock())
            DrawTarget(std::dynamic_pointer_cast<IGfxRenderTarget>(target));
    const float gamma = system.SetGamma(m_Gamma);
    DrawTarget(m_MainWindow);
    system.SetGamma(gamma);
    RestoreOverlaySource();
    system.EndFrame();

    ReleaseRenderList(intermediate);
    ReleaseRenderList(overlay);
    ReleaseRenderList(main);
    EndOfFrame();
    return true;
}

void CGfxRenderer::DrawTarget(const std::shared_ptr<IGfxRenderTarget>& target)
{
    CGfxRenderTarget* base = TargetOf(target);
    if (!base || !m_RenderingAllowed || !m_RenderSystem)
        return;
    std::vector<SGfxRenderPass> selected;
    for (const SGfxRenderPass& pass : m_Passes)
        if (TargetOf(pass.Target) == base)
            selected.push_back(pass);
    // Requests that differ only in their scenes (and tag) draw as one.
    for (size_t i = 0; i < selected.size(); ++i)
    {
        for (size_t j = i + 1; j < selected.size();)
        {
            const SGfxRenderPass& a = selected[i];
            const SGfxRenderPass& b = selected[j];
            if (a.Target == b.Target && a.Viewport == b.Viewport && a.MinKey == b.MinKey &&
                a.MaxKey == b.MaxKey && a.Mask == b.Mask)
            {
                selected[i].Scenes.insert(selected[i].Scenes.end(), b.Scenes.begin(), b.Scenes.end());
                selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(j));
            }
            else
            {
                ++j;
            }
        }
    }

    // Drawn whenever the target has a low-level target, whatever the
    // previous current target was.
    const std::shared_ptr<cRenderTarget> lowLevel = base->GetLowLevelTarget();
    if (!lowLevel)
        return;
    IRenderer& system = *m_RenderSystem;
    system.SetRenderTarget(lowLevel);
    if (!system.BeginScene())
        return;

    while (!selected.empty())
    {
        const std::shared_ptr<IGfxViewport> viewport = selected.front().Viewport;
        std::vector<SGfxRenderPass> group;
        for (size_t i = 0; i < selected.size();)
        {
            if (selected[i].Viewport == viewport)
            {
                group.push_back(std::move(selected[i]));
                selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
            {
                ++i;
            }
        }
        RenderList* filtered = GetRenderList(m_MinRenderKey);
        RenderList* plain = GetRenderList(0);
        bool anyScene = false;
        for (const SGfxRenderPass& pass : group)
        {
            for (const auto& scene : pass.Scenes)
            {
                CGfxScene2D* scene2D = scene ? scene->AsScene2D() : nullptr;
                if (!scene2D)
                    continue;
                anyScene = true;
                // Modifiers from 2 on are not handed to drawables.
                const uint32_t mod = scene2D->GetShaderMod();
                const uint32_t value = mod >= 2 ? 0 : mod;
                if (scene2D->m_Filtered)
                    scene2D->CollectOwnDrawables(*filtered, pass.MinKey, pass.MaxKey, pass.Mask, value);
                else
                    scene2D->CollectOwnDrawables(*plain);
            }
        }
        if (anyScene && viewport)
        {
            if (base->GetOverlayEnabled() && m_OverlayScene)
                m_OverlayScene->CollectOwnDrawables(*plain);
            filtered->SortByRenderKey();
            plain->SortByRenderKey();
            if (IsDebugFlagSet(EGfxDebugFlag::OVERDRAW) && !filtered->IsEmpty())
            {
                system.EnableOverdrawView(true);
                system.SetOverdrawFactor(0.87f);
            }

            const float fw = static_cast<float>(base->GetWidth());
            const float fh = static_cast<float>(base->GetHeight());
            const int x = RoundToInt(viewport->GetX() * fw);
            const int y = RoundToInt(viewport->GetY() * fh);
            const int w = RoundToInt(viewport->GetWidth() * fw);
            const int h = RoundToInt(viewport->GetHeight() * fh);
            system.SetClearColor(*viewport->GetClearColor());
            system.SetViewport(x, y, w, h);
            system.Clear(viewport->GetClearEnabled(), true);
            system.SetProjectionMatrix(
                RotatedProjection(base->GetRotation(), static_cast<float>(w), static_cast<float>(h)));
            system.SetViewMatrix(*base->GetViewMatrix());

            const int cull = system.SetCullMode(2);
            filtered->DrawAll(system);
            filtered->Clear();
            system.EnableOverdrawView(false);
            plain->DrawAll(system);
            plain->Clear();
            system.SetCullMode(cull);
        }
        ReleaseRenderList(plain);
        ReleaseRenderList(filtered);
    }

    const CGfxRenderTarget* intermediate =
        m_IntermediateTexture ? m_IntermediateTexture->AsRenderTarget() : nullptr;
    const bool isIntermediate = intermediate && intermediate->GetLowLevelTarget() == lowLevel;
    if (m_GrabRequest && isIntermediate)
    {
        GrabFrame();
        system.PaintGrabbedFrame();
        m_GrabRequest = false;
    }
    if (m_WindowDrawRequest && (base == m_MainWindow.get() || isIntermediate))
        m_WindowDrawRequest = false;

    const int64_t before = Util::GetPerformanceCounter();
    system.EndScene();
    const int64_t frequency = Util::GetPerformanceFrequency();
    if (frequency > 0)
        m_EndSceneTime += static_cast<int>((Util::GetPerformanceCounter() - before) * 1000 / frequency);
}

void CGfxRenderer::EndOfFrame()
{
    m_QueuedTargets.clear();
    m_Passes.clear();
    m_MinRenderKey = 0;
    const int64_t now = Util::GetPerformanceCounter();
    const int64_t frequency = Util::GetPerformanceFrequency();
    double micros = 0.0;
    if (frequency > 0)
    {
        // In double: (now - previous) x 1,000,000 overflows 64 bits after
        // hours asleep.
        micros = static_cast<double>(now - m_PreviousCounter) * 1000000.0 / static_cast<double>(frequency);
        m_PreviousCounter = now;
    }
    m_FrameTimes[m_FrameTimeIndex] = static_cast<float>(micros);
    m_FrameTimeIndex = (m_FrameTimeIndex + 1) % FRAME_TIME_COUNT;
}

void CGfxRenderer::ClearScreen(bool color, bool depth)
{
    if (!m_RenderSystem)
        return;
    m_RenderSystem->BeginScene();
    m_RenderSystem->Clear(color, depth);
    m_RenderSystem->EndScene();
}

float CGfxRenderer::GetLastFrameTime() const
{
    const size_t last = m_FrameTimeIndex == 0 ? FRAME_TIME_COUNT - 1 : m_FrameTimeIndex - 1;
    return m_FrameTimes[last] * 0.000001f;
}

int CGfxRenderer::TakeEndSceneTime()
{
    const int time = m_EndSceneTime;
    m_EndSceneTime = 0;
    return time;
}
} // namespace ox
