// One frame of 100 touch events through the input state, with a sequence that
// runs all fifteen recognizers; the items rate gives the cost per event.

#include "Input/IInput.h"
#include "Input/InputState.h"
#include "Input/NewInput.h"
#include "Input/WidgetsInputManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// The real manager, asking every recognizer to run on every sequence: in a
// game the gesture sets of the listeners under the touch decide, and this
// bench has no hierarchy to hold listeners.
class CAllGesturesManager final : public ox::CWidgetsInputManager
{
public:
    explicit CAllGesturesManager(const ox::CGestureTypeSet& types) : m_types(types) {}
    void GetGestureTypesForSequenceId(int32_t, ox::CGestureTypeSet& types) override { types = m_types; }

private:
    ox::CGestureTypeSet m_types;
};

void BM_InputFrameOf100TouchEvents(benchmark::State& state)
{
    std::shared_ptr<ox::CNewInput> input = ox::CNewInput::Create();
    ox::CGestureTypeSet all;
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22, 23, 24})
        all.Insert(static_cast<ox::EGestureType>(type));
    auto manager = std::make_shared<CAllGesturesManager>(all);

    std::vector<ox::SLowInputEvent> frame(100);
    for (size_t i = 0; i < frame.size(); ++i)
    {
        ox::SLowInputEvent& event = frame[i];
        event.type = ox::ELowInputEventType::Touch;
        event.touch.touchId = 1;
        event.touch.phase = i == 0                  ? ox::ETouchPhase::Began
                            : i + 1 == frame.size() ? ox::ETouchPhase::Ended
                                                    : ox::ETouchPhase::Moved;
        event.touch.position = {100.0f + static_cast<float>(i) * 3.0f, 200.0f};
        event.touch.time = static_cast<uint32_t>(i * 4);
    }
    std::vector<ox::SLowInputEvent> events;
    for (auto _ : state)
    {
        events = frame;
        input->GetInputState().ProcessInputChanges(events, manager);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_InputFrameOf100TouchEvents);
} // namespace
