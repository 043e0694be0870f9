#include "Input/IGestureRecognizer.h"

#include "GestureRecognizers/DragGestureRecognizer.h"
#include "GestureRecognizers/FirstTouchGestureRecognizer.h"
#include "GestureRecognizers/FlickGestureRecognizer.h"
#include "GestureRecognizers/GrabGestureRecognizer.h"
#include "GestureRecognizers/HeldTouchRecognizer.h"
#include "GestureRecognizers/OneTwoThreeGestureRecognizer.h"
#include "GestureRecognizers/PinchGestureRecognizer.h"
#include "GestureRecognizers/RotationGestureRecognizer.h"
#include "GestureRecognizers/SceneDragGestureRecognizer.h"
#include "GestureRecognizers/SecondDragGestureRecognizer.h"
#include "GestureRecognizers/SimpleTouchGestureRecognizer.h"
#include "GestureRecognizers/SlideGestureRecognizer.h"
#include "GestureRecognizers/TapFourGestureRecognizer.h"
#include "GestureRecognizers/TapGestureRecognizer.h"
#include "Input/IHighInputEventsListener.h"
#include "Input/IInput.h"
#include "Input/ILowLevelInputSource.h"
#include "Input/InputServices.h"
#include "Utilities/Log.h"

#include <atomic>
#include <map>
#include <mutex>

namespace ox
{
namespace
{
std::mutex g_factoriesMutex;
std::map<EGestureType, IGestureRecognizer::Factory>& Factories()
{
    static std::map<EGestureType, IGestureRecognizer::Factory> factories;
    return factories;
}

std::atomic<float> g_pixelsPerCentimetre{0.0f};

std::shared_ptr<IGestureRecognizer> MakeBuiltIn(EGestureType type)
{
    switch (type)
    {
    case EGestureType::Tap:
        return std::make_shared<CTapGestureRecognizer>();
    case EGestureType::Drag:
        return std::make_shared<CDragGestureRecognizer>();
    case EGestureType::Grab:
        return std::make_shared<CGrabGestureRecognizer>();
    case EGestureType::Pinch:
        return std::make_shared<CPinchGestureRecognizer>();
    case EGestureType::Rotation:
        return std::make_shared<CRotationGestureRecognizer>();
    case EGestureType::FirstTouch:
        return std::make_shared<CFirstTouchGestureRecognizer>();
    case EGestureType::Flick:
        return std::make_shared<CFlickGestureRecognizer>();
    case EGestureType::LongPress:
        return std::make_shared<CLongPressGestureRecognizer>();
    case EGestureType::Press:
        return std::make_shared<CPressGestureRecognizer>();
    case EGestureType::SimpleTouch:
        return std::make_shared<CSimpleTouchGestureRecognizer>();
    case EGestureType::FourTap:
        return std::make_shared<CTapFourGestureRecognizer>();
    case EGestureType::SecondDrag:
        return std::make_shared<CSecondDragGestureRecognizer>();
    case EGestureType::OneTwoThree:
        return std::make_shared<COneTwoThreeGestureRecognizer>();
    case EGestureType::SceneDrag:
        return std::make_shared<CSceneDragGestureRecognizer>();
    case EGestureType::Slide:
        return std::make_shared<CSlideGestureRecognizer>();
    default:
        return nullptr;
    }
}
} // namespace

const char* GestureTypeName(EGestureType type)
{
    static const char* const kNames[] = {
        "Tap",          "Drag",         "Grab",         "Pinch",        "Rotation",
        "FirstTouch",   "Flick",        "LongPress",    "Press",        "SimpleTouch",
        "FourTap",      "UserGesture0", "UserGesture1", "UserGesture2", "UserGesture3",
        "UserGesture4", "UserGesture5", "UserGesture6", "UserGesture7", "UserGesture8",
        "UserGesture9", "SecondDrag",   "OneTwoThree",  "SceneDrag",    "Slide"};
    const auto index = static_cast<uint32_t>(type);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

std::shared_ptr<IGestureRecognizer>
IGestureRecognizer::Create(EGestureType type, int32_t sequenceId,
                           const std::shared_ptr<IHighInputEventsListener>& listener)
{
    std::shared_ptr<IGestureRecognizer> recognizer = MakeBuiltIn(type);
    if (!recognizer)
    {
        std::lock_guard lock(g_factoriesMutex);
        const auto found = Factories().find(type);
        if (found != Factories().end() && found->second)
            recognizer = found->second();
    }
    if (!recognizer)
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, "false");
        return nullptr;
    }
    recognizer->Bind(sequenceId, listener);
    return recognizer;
}

void IGestureRecognizer::RegisterFactory(EGestureType type, Factory factory)
{
    std::lock_guard lock(g_factoriesMutex);
    Factories()[type] = std::move(factory);
}

IGestureRecognizer::IGestureRecognizer(EGestureType type, bool survivesOtherStarts, bool needsConfirmation)
    : m_type(type), m_survivesOtherStarts(survivesOtherStarts), m_needsConfirmation(needsConfirmation)
{
}

void IGestureRecognizer::Bind(int32_t sequenceId, const std::shared_ptr<IHighInputEventsListener>& listener)
{
    m_sequenceId = sequenceId;
    m_listener = listener;
}

bool IGestureRecognizer::IsFinished() const
{
    return m_state == EGestureState::Recognized || IsFinal();
}

bool IGestureRecognizer::IsFinal() const
{
    return m_state == EGestureState::Ended || m_state == EGestureState::Cancelled ||
           m_state == EGestureState::Failed;
}

void IGestureRecognizer::TimeTick(uint32_t) {}

void IGestureRecognizer::Reset()
{
    SetState(EGestureState::Possible);
    m_startPending = false;
}

void IGestureRecognizer::StartRecognition()
{
    if (m_state != EGestureState::Waiting)
    {
        Assert("m_state == EGestureState::Waiting", __func__);
        return;
    }
    m_startPending = false;
    OnStart();
}

void IGestureRecognizer::Fail()
{
    if (!IsPending())
    {
        Assert("m_state == EGestureState::Possible || m_state == EGestureState::Waiting", __func__);
        return;
    }
    SetState(EGestureState::Failed);
    OnFailed();
}

void IGestureRecognizer::Cancel()
{
    if (!IsRunning())
    {
        Assert("m_state == EGestureState::Began || m_state == EGestureState::Updated", __func__);
        return;
    }
    SetState(EGestureState::Cancelled);
    ReportCancelled();
}

void IGestureRecognizer::FailOrCancel()
{
    if (IsPending())
        Fail();
    else if (IsRunning())
        Cancel();
}

void IGestureRecognizer::CancelOneShot()
{
    Assert("false", "Cancel");
    SetState(EGestureState::Failed);
}

void IGestureRecognizer::SetState(EGestureState state)
{
    m_state = state;
    Record().state = state;
}

void IGestureRecognizer::Assert(const char* condition, const char* function) const
{
    OX_ASSERT_HANDLER(__FILE__, __LINE__, function, condition);
}

void IGestureRecognizer::ReportBegan()
{
    if (m_listener)
        m_listener->OnGestureBegan(m_sequenceId, &Record());
}

void IGestureRecognizer::ReportUpdated()
{
    if (m_listener)
        m_listener->OnGestureUpdated(m_sequenceId, &Record());
}

void IGestureRecognizer::ReportEnded()
{
    if (m_listener)
        m_listener->OnGestureEnded(m_sequenceId, &Record());
}

void IGestureRecognizer::ReportCancelled()
{
    if (m_listener)
        m_listener->OnGestureCancelled(m_sequenceId, &Record());
}

void IGestureRecognizer::ReportRecognized()
{
    if (m_listener)
        m_listener->OnGestureRecognized(m_sequenceId, &Record());
}

void IGestureRecognizer::ReportFailed()
{
    if (m_listener)
        m_listener->OnGestureFailed(m_sequenceId, &Record());
}

void IGestureRecognizer::ReportTap(const vec2& position)
{
    if (m_listener)
        m_listener->OnTap(m_sequenceId, position);
}

float PixelsPerCentimetre()
{
    constexpr float kDefault = 96.0f / 2.54f;
    const float cached = g_pixelsPerCentimetre.load();
    if (cached > 0.0f)
        return cached;
    std::shared_ptr<IInput> input = InputServices().m_Input ? InputServices().m_Input() : nullptr;
    std::shared_ptr<ILowLevelInputSource> source = input ? input->GetLowLevelInputSource() : nullptr;
    const float dpi = source ? source->GetDpi() : 0.0f;
    if (!(dpi > 0.0f))
        return kDefault;
    g_pixelsPerCentimetre.store(dpi / 2.54f);
    return dpi / 2.54f;
}

void ResetPixelsPerCentimetre()
{
    g_pixelsPerCentimetre.store(0.0f);
}
} // namespace ox
