// The renderer's console commands and developer output: debug texts and
// lines, the statistics text, the frame-time chart and the overdraw legend,
// all drawn as drawables of the overlay scene.

#include "Interfaces/2D/IGfxCustom2D.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererCommon.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace ox
{
namespace
{
uint32_t s_DebugFlags = 0;

constexpr uint32_t kMaxDebugTexts = 80;
constexpr const char* kDebugFontName = "OstraDebugFont";
const color kDebugWhite{1.0f, 1.0f, 1.0f, 1.0f};

// atof in the C locale: the user's locale never changes how a command's
// number reads.
float ReadNumber(const std::string& word)
{
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const locale_t previous = uselocale(c);
    const double value = std::atof(word.c_str());
    uselocale(previous);
    return static_cast<float>(value);
}

IGfxText2D* TextOf(const SGfxDebugText& entry)
{
    return entry.m_Text.get();
}

IGfxObject2D* ObjectOf(const SGfxDebugText& entry)
{
    return entry.m_Text.get();
}

IGfxCustom2D* CustomOf(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return dynamic_cast<IGfxCustom2D*>(drawable.get());
}

bool IsAuto(const SGfxDebugText& entry)
{
    return entry.x == SGfxDebugText::AUTO && entry.y == SGfxDebugText::AUTO;
}
} // namespace

// ---- Debug flags ----

uint32_t CGfxRenderer::GetDebugFlags()
{
    return s_DebugFlags;
}

bool CGfxRenderer::SetDebugFlag(uint32_t bits, bool on)
{
    return on ? SetDebugFlags(bits) : ClearDebugFlags(bits);
}

bool CGfxRenderer::SetDebugFlags(uint32_t bits)
{
    s_DebugFlags |= bits;
    return true;
}

bool CGfxRenderer::ClearDebugFlags(uint32_t bits)
{
    s_DebugFlags &= ~bits;
    return true;
}

bool CGfxRenderer::ToggleDebugFlag(uint32_t bits)
{
    return SetDebugFlag(bits, !IsDebugFlagSet(bits));
}

bool CGfxRenderer::IsDebugFlagSet(uint32_t bits) const
{
    return (s_DebugFlags & bits) != 0;
}

// ---- Commands ----

bool CGfxRenderer::ExecuteCommand(const std::string& command)
{
    std::string text = command;
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Words at every single space: two spaces give an empty word.
    std::string words[2];
    bool hasSecond = false;
    const size_t space = text.find(' ');
    words[0] = text.substr(0, space);
    if (space != std::string::npos)
    {
        hasSecond = true;
        const size_t next = text.find(' ', space + 1);
        words[1] = text.substr(space + 1, next == std::string::npos ? std::string::npos : next - space - 1);
    }
    const std::string& verb = words[0];
    const std::string& argument = words[1];
    const char* function = "CGfxRenderer::ExecuteCommand";

    if (verb == "switch" && hasSecond)
    {
        static const std::pair<const char*, ERendererKind> kinds[] = {
            {"gl", ERendererKind::OpenGL},         {"dx9", ERendererKind::Direct3D9},
            {"dx9sl", ERendererKind::Direct3D9SL}, {"dx10", ERendererKind::Direct3D10},
            {"dx11", ERendererKind::Direct3D11},   {"null", ERendererKind::Null},
            {"glsl", ERendererKind::GLSL},         {"gnmx", ERendererKind::GNMX}};
        for (const auto& [name, kind] : kinds)
            if (argument == name)
                return SwitchRenderer(kind);
        return false;
    }
    if (verb == "fpschart")
        ToggleDebugFlag(EGfxDebugFlag::FRAME_CHART);
    else if (verb == "vsync" && m_RenderSystem)
    {
        // The low-level renderer only: m_VSync stays for the next one.
        const bool old = m_RenderSystem->GetVSync();
        OX_LOG_INFO(function, 0, "Switching vsync from %s to %s", old ? "enabled" : "disabled",
                    old ? "disabled" : "enabled");
        m_RenderSystem->SetVSync(!old);
        OX_LOG_INFO(function, 0, "Switch %s", m_RenderSystem->GetVSync() == !old ? "succesfull" : "failed");
    }
    else if (verb == "disable")
        DisableRenderer();
    else if (verb == "enable")
        EnableRenderer();
    else if (verb == "logtextures")
    {
        if (m_RenderSystem)
            m_RenderSystem->LogTextures();
    }
    else if (verb == "gamma" && hasSecond)
    {
        const float value = ReadNumber(argument);
        m_Gamma = value < 0.0f ? 0.0f : std::min(value, 10.0f);
    }
    else if (verb == "renderscale" && hasSecond)
    {
        const float value = ReadNumber(argument);
        m_RenderScale = value < 0.1f ? 0.1f : std::min(value, 10.0f);
    }
    else if (verb == "force_vb_commit_1")
    {
        cRendererCommon::ClearCommitFlags(2);
        cRendererCommon::SetCommitFlags(1);
        OX_LOG_INFO(function, 0, "Forced VB commit to 'true'");
    }
    else if (verb == "force_vb_commit_0")
    {
        cRendererCommon::ClearCommitFlags(1);
        cRendererCommon::SetCommitFlags(2);
        OX_LOG_INFO(function, 0, "Forced VB commit to 'false'");
    }
    else if (verb == "force_ib_commit_1")
    {
        cRendererCommon::ClearCommitFlags(8);
        cRendererCommon::SetCommitFlags(4);
        OX_LOG_INFO(function, 0, "Forced IB commit to 'true'");
    }
    else if (verb == "force_ib_commit_0")
    {
        cRendererCommon::ClearCommitFlags(4);
        cRendererCommon::SetCommitFlags(8);
        OX_LOG_INFO(function, 0, "Forced IB commit to 'false'");
    }
    return false;
}

// ---- Debug texts ----

bool CGfxRenderer::ClearDebugOutput()
{
    m_DebugTextsUsed = 0;
    m_DebugLines.clear();
    return true;
}

void CGfxRenderer::PrintDebugText(const std::string& text, const color& value, float scale)
{
    PrintDebugTextAt(text, value, SGfxDebugText::AUTO, SGfxDebugText::AUTO, scale);
}

// Steps 1 and 2 of a print: the next pool entry, grown when all are in use;
// null when the frame's texts are used up or there is no overlay scene.
static SGfxDebugText* NextDebugText(CGfxRenderer& renderer, std::vector<SGfxDebugText>& pool, uint32_t used,
                                    const std::shared_ptr<IGfxScene2D>& overlay)
{
    if (used >= kMaxDebugTexts || !overlay)
        return nullptr;
    if (pool.size() == used)
    {
        const std::shared_ptr<IGfxObject2D> drawable = renderer.CreateText2D();
        auto text = std::dynamic_pointer_cast<IGfxText2D>(drawable);
        if (!text)
            return nullptr;
        text->SetFontName(kDebugFontName);
        pool.push_back({SGfxDebugText::AUTO, SGfxDebugText::AUTO, text});
        overlay->AddObject(drawable);
        drawable->SetRenderPriority(65100);
        drawable->SetRenderGroup(15);
        drawable->Load();
    }
    return &pool[used];
}

void CGfxRenderer::PrintDebugTextAt(const std::string& text, const color& value, uint16_t x, uint16_t y,
                                    float scale)
{
    SGfxDebugText* entry = NextDebugText(*this, m_DebugTexts, m_DebugTextsUsed, m_OverlayScene);
    if (!entry)
        return;
    ObjectOf(*entry)->SetColor(value);
    TextOf(*entry)->SetText(text);
    ObjectOf(*entry)->SetVisible(true);
    entry->x = x;
    entry->y = y;
    // The column's texts are placed (at scale 1) by the layout.
    if (!IsAuto(*entry))
        ObjectOf(*entry)->SetTransform(CreateScale(scale, scale, 1.0f) *
                                       CreateTranslation(float(x), float(y), 0.0f));
    ++m_DebugTextsUsed;
}

void CGfxRenderer::PrintDebugTextCentered(const vec2& point, const std::string& text, const color& value,
                                          float scale)
{
    SGfxDebugText* entry = NextDebugText(*this, m_DebugTexts, m_DebugTextsUsed, m_OverlayScene);
    if (!entry)
        return;
    IGfxText2D* drawable = TextOf(*entry);
    ObjectOf(*entry)->SetColor(value);
    drawable->SetText(text);
    const float x = point.x - drawable->GetTextWidth() * 0.5f * scale;
    const float y = point.y - drawable->GetFontLineHeight() * 0.5f * scale;
    ObjectOf(*entry)->SetVisible(true);
    entry->x = 0;
    entry->y = 0;
    ObjectOf(*entry)->SetTransform(CreateScale(scale, scale, 1.0f) * CreateTranslation(x, y, 0.0f));
    ++m_DebugTextsUsed;
}

void CGfxRenderer::UpdateDebugTextBackground()
{
    if (!m_OverlayScene)
        return;
    uint32_t count = 0;
    float width = 0.0f, height = 0.0f;
    for (uint32_t i = 0; i < m_DebugTextsUsed && i < m_DebugTexts.size(); ++i)
        if (IsAuto(m_DebugTexts[i]))
        {
            ++count;
            width = std::max(width, TextOf(m_DebugTexts[i])->GetTextWidth());
            height += TextOf(m_DebugTexts[i])->GetFontHeight();
        }
    if (!m_DebugTextBackground)
    {
        m_DebugTextBackground = CreateImage2D();
        if (!m_DebugTextBackground)
            return;
        m_OverlayScene->AddObject(m_DebugTextBackground);
        m_DebugTextBackground->SetRenderPriority(65000);
        m_DebugTextBackground->SetRenderGroup(15);
        m_DebugTextBackground->Load();
        m_DebugTextBackground->SetColor({0.0f, 0.0f, 0.0f, 0.75f});
        m_DebugTextBackground->SetAlphaMode(EGfxAlphaMode::DEFAULT);
    }
    m_DebugTextBackground->SetTransform(CreateTranslation(5.0f, 5.0f, 0.0f));
    if (auto* image = dynamic_cast<IGfxImage2D*>(m_DebugTextBackground.get()))
        image->SetSize(width + 10.0f, height + 10.0f);
    m_DebugTextBackground->SetVisible(count > 0);
}

void CGfxRenderer::LayoutDebugTexts()
{
    float y = 10.0f;
    for (uint32_t i = 0; i < m_DebugTextsUsed && i < m_DebugTexts.size(); ++i)
        if (IsAuto(m_DebugTexts[i]))
        {
            ObjectOf(m_DebugTexts[i])->SetTransform(CreateTranslation(10.0f, y, 0.0f));
            y += TextOf(m_DebugTexts[i])->GetFontHeight();
        }
    for (size_t i = m_DebugTextsUsed; i < m_DebugTexts.size(); ++i)
        ObjectOf(m_DebugTexts[i])->SetVisible(false);
    m_DebugTextsUsed = 0;
}

// ---- Debug lines ----

void CGfxRenderer::AddDebugLine(const vec2& from, const vec2& to, const color& value)
{
    m_DebugLines.push_back({from, to, value});
}

void CGfxRenderer::UpdateDebugLines()
{
    // The marker image is not built, so there is nothing to centre.
    if (m_DebugLines.empty())
    {
        if (m_DebugLineDrawable)
            m_DebugLineDrawable->SetVisible(false);
        return;
    }
    if (!m_DebugLineDrawable)
    {
        m_DebugLineDrawable = CreateCustom2D();
        if (!m_DebugLineDrawable)
            return;
        m_DebugLineDrawable->SetRenderPriority(100);
        m_DebugLineDrawable->SetAlphaMode(EGfxAlphaMode::DEFAULT);
        m_DebugLineDrawable->Load();
        CustomOf(m_DebugLineDrawable)->EnableImage(false);
        if (m_OverlayScene)
            m_OverlayScene->AddObject(m_DebugLineDrawable);
    }
    IGfxCustom2D& lines = *CustomOf(m_DebugLineDrawable);
    m_DebugLineDrawable->SetVisible(true);
    lines.Begin(2);
    uint32_t i = 0;
    for (const SGfxDebugLine& line : m_DebugLines)
    {
        lines.AddVertex(line.m_From);
        lines.AddVertex(line.m_To);
        lines.AddColor(line.m_Color);
        lines.AddColor(line.m_Color);
        lines.AddIndex(2 * i);
        lines.AddIndex(2 * i + 1);
        ++i;
    }
    lines.End();
    m_DebugLines.clear();
}

// ---- Statistics, frame chart, overdraw legend ----

void CGfxRenderer::DrawStatistics()
{
    if (!IsDebugFlagSet(EGfxDebugFlag::STATISTICS) || !m_RenderSystem)
        return;
    const std::shared_ptr<cRenderTarget> target = m_RenderSystem->GetRenderTarget();
    const uint16_t x0 = static_cast<uint16_t>((target ? target->GetWidth() : 0u) - 280u);
    const uint16_t x1 = static_cast<uint16_t>(x0 + 40u);
    const sRenderStatistics stats = m_RenderSystem->GetRenderStatistics();
    const auto kb = [](int32_t bytes) { return static_cast<int>(static_cast<uint32_t>(bytes) >> 10); };
    const auto kbu = [](uint32_t bytes) { return static_cast<int>(bytes >> 10); };
    const sResourceStats& tex = stats.m_TexturesStats;
    const sResourceStats& vb = stats.m_VBStats;
    const sResourceStats& ib = stats.m_IBStats;
    char line[160];
    uint16_t y = 0;
    const auto print = [&](uint16_t x, const char* text)
    {
        PrintDebugTextAt(text, kDebugWhite, x, y, 1.0f);
        y = static_cast<uint16_t>(y + 15);
    };
    const auto printLine = [&](uint16_t x, const char* format, auto... values)
    {
        std::snprintf(line, sizeof(line), format, values...);
        print(x, line);
    };
    printLine(x0, "Renderer : %s", m_RenderSystem->GetName());
    print(x0, "Texture usage stats :");
    printLine(x1, "Memory : %d KB", kb(tex.m_UsedMemory));
    printLine(x1, "Count  : %d", tex.m_UsedCount);
    print(x0, "Texture total stats :");
    printLine(x1, "Memory : %d KB (+ %d KB on stack)", kb(tex.m_TotalMemory - int32_t(stats.m_StackMemory)),
              kbu(stats.m_StackMemory));
    printLine(x1, "Count  : %d (+ %d on stack)", tex.m_TotalCount - int32_t(stats.m_StackCount),
              int(stats.m_StackCount));
    print(x0, "Vertex buffer usage stats :");
    printLine(x1, "Memory : %d KB", kb(vb.m_UsedMemory));
    printLine(x1, "Count  : %d", vb.m_UsedCount);
    print(x0, "Vertex buffer total stats :");
    printLine(x1, "Memory : %d KB", kb(vb.m_TotalMemory));
    printLine(x1, "Count  : %d", vb.m_TotalCount);
    print(x0, "Index buffer usage stats :");
    printLine(x1, "Memory : %d KB", kb(ib.m_UsedMemory));
    printLine(x1, "Count  : %d", ib.m_UsedCount);
    print(x0, "Index buffer total stats :");
    printLine(x1, "Memory : %d KB", kb(ib.m_TotalMemory));
    printLine(x1, "Count  : %d", ib.m_TotalCount);
}

void CGfxRenderer::CreateFrameChart()
{
    m_FrameChart = CreateCustom2D();
    if (!m_FrameChart)
        return;
    m_FrameChart->SetRenderPriority(65000);
    m_FrameChart->Load();
    m_FrameChart->SetColor(kDebugWhite);
    if (m_OverlayScene)
        m_OverlayScene->AddObject(m_FrameChart);
}

void CGfxRenderer::UpdateFrameChart()
{
    const bool shown =
        IsDebugFlagSet(EGfxDebugFlag::STATISTICS) && IsDebugFlagSet(EGfxDebugFlag::FRAME_CHART);
    if (m_FrameChart)
        m_FrameChart->SetVisible(shown);
    if (!m_FrameChart || !shown || !m_RenderSystem)
        return;
    const std::shared_ptr<cRenderTarget> target = m_RenderSystem->GetRenderTarget();
    const uint16_t width = static_cast<uint16_t>(target ? target->GetWidth() : 0u);
    const float left = float(width) - 450.0f, right = left + 400.0f;
    IGfxCustom2D& chart = *CustomOf(m_FrameChart);
    chart.Begin(2);
    chart.AddVertex(left, 300.0f);
    chart.AddVertex(left, 450.0f);
    chart.AddVertex(right, 450.0f);
    chart.AddVertex(right, 300.0f);
    for (uint32_t index : {0u, 1u, 1u, 2u, 3u, 2u})
        chart.AddIndex(index);
    m_FrameChart->SetAlphaMode(EGfxAlphaMode::OPAQUE);
    chart.EnableImage(false);
    // The most recent frame first, then the oldest to the second most recent.
    float sum = 0.0f;
    for (uint32_t j = 0; j < FRAME_TIME_COUNT; ++j)
    {
        const float entry = m_FrameTimes[(m_FrameTimeIndex + FRAME_TIME_COUNT - 1 + j) % FRAME_TIME_COUNT];
        const float seconds = entry == 0.0f ? 0.02f : entry * 0.000001f;
        const float fps = 1.0f / seconds;
        sum += fps;
        chart.AddVertex(left + 2.0f * float(j), 450.0f - fps / 100.0f * 150.0f);
        if (j > 0)
        {
            chart.AddIndex(j + 3);
            chart.AddIndex(j + 4);
        }
    }
    chart.End();
    char text[32];
    std::snprintf(text, sizeof(text), "Avg Fps %d", static_cast<int>(sum / float(FRAME_TIME_COUNT)));
    PrintDebugTextCentered({float(width) - 400.0f, 480.0f}, text, kDebugWhite, 1.0f);
}

void CGfxRenderer::CreateOverdrawLegend()
{
    m_OverdrawLegend = CreateCustom2D();
    IGfxCustom2D* legend = CustomOf(m_OverdrawLegend);
    if (!legend)
        return;
    legend->Begin(1);
    float grey = 1.0f;
    for (uint32_t k = 0; k < 15; ++k)
    {
        const float x = 50.0f * float(k);
        const color swatch{grey, grey, grey, 1.0f};
        for (const vec2& corner :
             {vec2{x, 0.0f}, vec2{x + 50.0f, 0.0f}, vec2{x, 15.0f}, vec2{x + 50.0f, 15.0f}})
        {
            legend->AddVertex(corner);
            legend->AddColor(swatch);
        }
        legend->AddTriangle(4 * k, 4 * k + 1, 4 * k + 2);
        legend->AddTriangle(4 * k + 2, 4 * k + 1, 4 * k + 3);
        grey *= 0.87f;
    }
    legend->End();
    m_OverdrawLegend->SetColor(kDebugWhite);
    m_OverdrawLegend->SetAlphaMode(EGfxAlphaMode::OPAQUE);
    m_OverdrawLegend->Load();
    legend->EnableImage(false);
    m_OverdrawLegend->SetVisible(false);
    if (m_OverlayScene)
        m_OverlayScene->AddObject(m_OverdrawLegend);
}

void CGfxRenderer::UpdateDebugLayers()
{
    UpdateDebugTextBackground();
    LayoutDebugTexts();
    UpdateDebugLines();
    DrawStatistics();
    const bool overdraw = IsDebugFlagSet(EGfxDebugFlag::OVERDRAW);
    if (overdraw && !m_OverdrawLegend)
        CreateOverdrawLegend();
    if (m_OverdrawLegend)
        m_OverdrawLegend->SetVisible(overdraw);
}

void CGfxRenderer::ReleaseDebugOutput()
{
    m_DebugTexts.clear();
    m_DebugLines.clear();
    m_DebugTextsUsed = 0;
    m_DebugLineDrawable.reset();
    m_OverdrawLegend.reset();
    if (m_FrameChart && m_OverlayScene)
        m_OverlayScene->RemoveObject(m_FrameChart);
    m_FrameChart.reset();
}
} // namespace ox
