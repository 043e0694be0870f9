// The lip-sync widget's frame against the look-up it is built on, in the
// same run: Update of a widget playing a line of 2,000 phonemes, its time
// taken from the playing sound every frame as in the game, against a bare
// std::map::lower_bound at the same times on the same line. The bar is 2x for
// the lip-sync's own step (AdvanceLine); Update adds the 2-D object's and
// widget's frame, shown alone by the idle widget.

#include "Audio/SoundInstance.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "RTTI/RttiSystem.h"
#include "RecordingGfxRenderer.h"
#include "WidgetFakes.h"
#include "Widgets/Lipsync.h"
#include "Widgets/WidgetMediaServices.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace ox
{
namespace
{
constexpr int kPhonemes = 2000;
constexpr int32_t kPhonemeMilliseconds = 80;
constexpr int32_t kLineMilliseconds = kPhonemes * kPhonemeMilliseconds;
// One frame at 60 Hz, in milliseconds.
constexpr int32_t kFrameMilliseconds = 16;

class CBenchSound final : public CSoundInstance
{
public:
    bool IsPlaying() const override { return true; }
};

CLipsync::LineMap MakeLine()
{
    CLipsync::LineMap line;
    for (int i = 0; i < kPhonemes; ++i)
        line[i * kPhonemeMilliseconds] = static_cast<int16_t>('a' + i % 5);
    line[kLineMilliseconds] = CLipsync::kClosedMouth;
    return line;
}

// The sound position of the frame: the line from its start, again and again,
// never reaching its closing entry.
int32_t FrameTime(int64_t frame)
{
    return static_cast<int32_t>((frame * kFrameMilliseconds) % (kLineMilliseconds - kFrameMilliseconds));
}

enum class EFrame
{
    Update,      // the widget's whole frame
    AdvanceLine, // only the lip-sync's own step of it
    IdleUpdate,  // the frame of the same widget without a line: the 2-D object's and widget's work
};

template <EFrame Kind> void RunLipsync(benchmark::State& state)
{
    static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
    (void)registered;
    CRecordingGfxRenderer renderer;
    renderer.SetFactory(
        [](EGfxObjectKind kind) -> std::shared_ptr<IGfxObject2D>
        {
            if (kind == EGfxObjectKind::Image2D)
                return std::static_pointer_cast<CGfxObject2D>(std::make_shared<test::CFakeImage>());
            return nullptr;
        });
    HierarchyServices().m_Renderer = &renderer;
    int64_t frame = 0;
    WidgetMediaServices().m_SoundObjects = [&frame](ISoundInstance&, std::vector<SSoundObjectState>& out) {
        out.push_back({true, static_cast<float>(FrameTime(frame)) / 1000.0f, kLineMilliseconds / 1000.0f});
    };
    {
        auto scene = CHierarchy::Create("bench");
        // Playing, as in the game: objects made from now on begin play at once.
        scene->BeginPlay();
        auto lips = std::static_pointer_cast<CLipsync>(
            scene->CreateObject("lips", CLipsync::GetStaticTypeInfoRaw(), nullptr));
        for (int code = 0; code < 5; ++code)
            lips->ImageNames()[static_cast<int16_t>('a' + code)] = "mouth.png";
        auto sound = std::make_shared<CBenchSound>();
        lips->StartLine("", sound);
        lips->Timeline() = MakeLine();
        lips->SetSpeaking(Kind != EFrame::IdleUpdate);
        for (auto _ : state)
        {
            ++frame;
            if constexpr (Kind == EFrame::AdvanceLine)
                lips->AdvanceLine(kFrameMilliseconds / 1000.0f);
            else
                lips->Update(kFrameMilliseconds / 1000.0f);
        }
        if (lips->IsSpeaking() != (Kind != EFrame::IdleUpdate))
            state.SkipWithError("the line ended");
    }
    WidgetMediaServices() = SWidgetMediaServices{};
    HierarchyServices().m_Renderer = nullptr;
}
void BM_LipsyncUpdate(benchmark::State& state)
{
    RunLipsync<EFrame::Update>(state);
}
BENCHMARK(BM_LipsyncUpdate);

void BM_LipsyncAdvanceLine(benchmark::State& state)
{
    RunLipsync<EFrame::AdvanceLine>(state);
}
BENCHMARK(BM_LipsyncAdvanceLine);

void BM_LipsyncIdleUpdate(benchmark::State& state)
{
    RunLipsync<EFrame::IdleUpdate>(state);
}
BENCHMARK(BM_LipsyncIdleUpdate);

void BM_BareMapLowerBound(benchmark::State& state)
{
    const CLipsync::LineMap line = MakeLine();
    int64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        benchmark::DoNotOptimize(line.lower_bound(FrameTime(frame))->second);
    }
}
BENCHMARK(BM_BareMapLowerBound);
} // namespace
} // namespace ox
