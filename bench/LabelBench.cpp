// Labels against what they are built on, in the same run:
// - Update and PreRender of 1,000 idle untranslated labels against 1,000
//   plain 2-D objects that each hold one text drawable, as the label holds
//   its one line: an idle label costs two flag tests more per frame; the bar
//   is 1.2x.
// - Update and PreRender of 1,000 idle labels showing a dictionary key
//   (translated again every frame to follow a change of language) against
//   Update of 1,000 plain widgets: the bar is 3x, and an idle frame makes no
//   allocation (the "allocations/frame" counter must read 0).
// - LayOutText of a 2,000-character caption against the wrapping function
//   alone on the same text: the layout adds only the line drawables'
//   texts; the bar is 1.3x.
// - WrapTextToWidth of a 2,000-byte paragraph against one set_linebreaks_utf8
//   and one MeasureGlyphsRaw pass over it: the bar is 3x.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "RTTI/RttiSystem.h"
#include "RecordingGfxRenderer.h"
#include "ResourcesAllocations.h"
#include "WidgetFakes.h"
#include "Widgets/Label.h"
#include "Widgets/TextWrap.h"
#include "Widgets/Widget.h"
#include "Widgets/WidgetServices.h"

#include <benchmark/benchmark.h>
#include <linebreak.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ox
{
namespace
{
constexpr int kObjects = 1000;

// A scene whose renderer makes fake text drawables and whose widget
// services know the fake font.
struct SLabelScene
{
    SLabelScene()
    {
        static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        renderer.SetFactory(
            [](EGfxObjectKind kind) -> std::shared_ptr<IGfxObject2D>
            {
                if (kind == EGfxObjectKind::Text2D)
                    return std::static_pointer_cast<CGfxObject2D>(std::make_shared<test::CFakeText>());
                return nullptr;
            });
        HierarchyServices().m_Renderer = &renderer;
        WidgetServices().m_GetFont = [this](const std::string&) -> std::shared_ptr<IGfxFont> { return font; };
        scene = CHierarchy::Create("bench");
    }
    ~SLabelScene()
    {
        scene.reset();
        WidgetServices() = SWidgetServices{};
        HierarchyServices().m_Renderer = nullptr;
    }

    CRecordingGfxRenderer renderer;
    std::shared_ptr<test::CFakeFont> font = std::make_shared<test::CFakeFont>();
    std::shared_ptr<CHierarchy> scene;
};

template <class T> void RunFrames(benchmark::State& state, bool label)
{
    SLabelScene scene;
    std::vector<std::shared_ptr<T>> objects;
    for (int i = 0; i < kObjects; ++i)
    {
        auto object =
            std::static_pointer_cast<T>(scene.scene->CreateObject("o", T::GetStaticTypeInfoRaw(), nullptr));
        object->SetWidth(200.0f);
        object->SetHeight(40.0f);
        if constexpr (std::is_base_of_v<CBaseLabel, T>)
            object->SetTranslatedCaption("Idle label");
        else
            object->AddGfx(CHierarchyObject2D::GFX_TEXT);
        objects.push_back(object);
    }
    // Laid out once; from then on the labels are idle.
    for (const auto& object : objects)
    {
        object->Update(0.016f);
        object->PreRender();
    }
    for (auto _ : state)
    {
        for (const auto& object : objects)
        {
            object->Update(0.016f);
            object->PreRender();
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.SetLabel(label ? "labels" : "plain 2-D objects");
}

void BM_IdleLabelsFrame(benchmark::State& state)
{
    RunFrames<CLabel>(state, true);
}
BENCHMARK(BM_IdleLabelsFrame);

void BM_Plain2DObjectsFrame(benchmark::State& state)
{
    RunFrames<CHierarchyObject2D>(state, false);
}
BENCHMARK(BM_Plain2DObjectsFrame);

std::string LongText()
{
    std::string text;
    while (text.size() < 2000)
        text += "word ";
    text.resize(2000);
    return text;
}

void BM_LayOutText2000(benchmark::State& state)
{
    SLabelScene scene;
    auto label = std::static_pointer_cast<CLabel>(
        scene.scene->CreateObject("l", CLabel::GetStaticTypeInfoRaw(), nullptr));
    label->SetWidth(400.0f);
    label->SetHeight(4000.0f);
    const std::string text = LongText();
    label->SetTranslatedCaption(text);
    label->LayOutText();
    for (auto _ : state)
    {
        label->SetTranslatedCaption(text);
        label->LayOutText();
        benchmark::DoNotOptimize(label->GetLines().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LayOutText2000);

void BM_WrapTextToWidth2000(benchmark::State& state)
{
    const std::shared_ptr<IGfxFont> font = std::make_shared<test::CFakeFont>();
    const std::string text = LongText();
    std::vector<std::string> lines;
    std::vector<uint32_t> starts;
    for (auto _ : state)
    {
        WrapTextToWidth(text, 400.0f, font, true, lines, starts);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WrapTextToWidth2000);

// What the wrapping cannot do without: the break values and the glyph
// measures of every byte, once.
void BM_BreaksAndMeasures2000(benchmark::State& state)
{
    const test::CFakeFont font;
    const std::string text = LongText();
    init_linebreak();
    std::vector<char> breaks(text.size());
    std::vector<float> positions(text.size());
    std::vector<float> widths(text.size());
    for (auto _ : state)
    {
        set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), nullptr,
                            breaks.data());
        font.MeasureGlyphsRaw(text, static_cast<uint32_t>(text.size()), positions.data(), widths.data());
        benchmark::DoNotOptimize(breaks.data());
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BreaksAndMeasures2000);

// A dictionary of one key whose look-up allocates nothing once the label's
// text has its capacity.
void RunDictionaryFrames(benchmark::State& state, bool labels)
{
    SLabelScene scene;
    const std::string key = "IDLE_KEY";
    const std::string translation = "Idle label";
    WidgetServices().m_Translate = [&](const std::string& text, std::string& out)
    {
        out = text == key ? translation : text;
        return text == key;
    };
    WidgetServices().m_IsDictionaryText = [&](const std::string& text) { return text == key; };
    std::vector<std::shared_ptr<CWidget>> objects;
    for (int i = 0; i < kObjects; ++i)
    {
        CClassTypeInfo* type = labels ? CLabel::GetStaticTypeInfoRaw() : CWidget::GetStaticTypeInfoRaw();
        auto object = std::static_pointer_cast<CWidget>(scene.scene->CreateObject("o", type, nullptr));
        object->SetWidth(200.0f);
        object->SetHeight(40.0f);
        if (labels)
            std::static_pointer_cast<CLabel>(object)->SetCaption(key);
        objects.push_back(object);
    }
    for (const auto& object : objects)
    {
        object->Update(0.016f);
        if (labels)
            object->PreRender();
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = bench::AllocationCount();
        for (const auto& object : objects)
        {
            object->Update(0.016f);
            if (labels)
                object->PreRender();
        }
        allocations += bench::AllocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetLabel(labels ? "translated labels: Update + PreRender" : "plain widgets: Update");
}

void BM_IdleTranslatedLabelsFrame(benchmark::State& state)
{
    RunDictionaryFrames(state, true);
}
BENCHMARK(BM_IdleTranslatedLabelsFrame);

void BM_PlainWidgetsFrame(benchmark::State& state)
{
    RunDictionaryFrames(state, false);
}
BENCHMARK(BM_PlainWidgetsFrame);
} // namespace
} // namespace ox
