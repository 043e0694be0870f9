#pragma once

// The gesture vocabulary: kinds, states and the records that describe a
// gesture to the listener. Fields marked "widgets side" are written by the
// widgets input manager or a widget's input events proxy; recognizers never
// read them.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace ox
{
class CWidget;

enum class EGestureType : int32_t
{
    Tap = 0,
    Drag = 1,
    Grab = 2,
    Pinch = 3,
    Rotation = 4,
    FirstTouch = 5,
    Flick = 6,
    LongPress = 7,
    Press = 8,
    SimpleTouch = 9,
    FourTap = 10,
    UserGesture0 = 11,
    UserGesture9 = 20,
    SecondDrag = 21,
    OneTwoThree = 22,
    SceneDrag = 23,
    Slide = 24,
};

// The text form of a kind ("Unknown" above Slide).
const char* GestureTypeName(EGestureType type);

enum class EGestureState : int32_t
{
    Possible = 0,
    Waiting = 1,
    Recognized = 2,
    Began = 3,
    Updated = 4,
    Ended = 5,
    Cancelled = 6,
    Failed = 7,
};

// An ordered set of gesture kinds (every kind is below 32).
class CGestureTypeSet
{
public:
    CGestureTypeSet() = default;
    CGestureTypeSet(std::initializer_list<EGestureType> types)
    {
        for (EGestureType type : types)
            Insert(type);
    }
    void Insert(EGestureType type)
    {
        if (InRange(type))
            m_bits |= 1u << static_cast<uint32_t>(type);
    }
    void Erase(EGestureType type)
    {
        if (InRange(type))
            m_bits &= ~(1u << static_cast<uint32_t>(type));
    }
    bool Contains(EGestureType type) const
    {
        return InRange(type) && (m_bits >> static_cast<uint32_t>(type) & 1u) != 0;
    }
    bool Empty() const { return m_bits == 0; }
    void Clear() { m_bits = 0; }
    uint32_t Bits() const { return m_bits; }
    bool operator==(const CGestureTypeSet&) const = default;

    // Calls f with each kind in ascending order.
    template <class F> void ForEach(F&& f) const
    {
        for (uint32_t bits = m_bits; bits != 0; bits &= bits - 1)
            f(static_cast<EGestureType>(__builtin_ctz(bits)));
    }

private:
    static bool InRange(EGestureType type) { return static_cast<uint32_t>(type) < 32; }
    uint32_t m_bits = 0;
};

struct SGestureEventInfo
{
    // 1 mouse, 8 touch; written by the widgets side when it delivers the record.
    int32_t device = 0;
    EGestureType type = EGestureType::Tap;
    EGestureState state = EGestureState::Possible;
    vec2 position;
    int32_t reserved = 0;
    // Set by Slide; stamped by the widgets side on Began and Recognized.
    uint32_t time = 0;
    // Set by Drag and SimpleTouch.
    float pressure = 0.0f;
};

// Flick and Slide.
struct SVelocityGestureEventInfo : SGestureEventInfo
{
    vec2 velocity;
    float slideConstant = 0.0f;
};

struct SPinchGestureEventInfo : SGestureEventInfo
{
    // Finger distance now / when the pinch began.
    float scale = 1.0f;
    // scale / the previous scale.
    float scaleChange = 1.0f;
    // Widgets side.
    vec2 widgetScale{1.0f, 1.0f};
};

struct SRotationGestureEventInfo : SGestureEventInfo
{
    // Radians since the rotation began; clockwise on screen is positive.
    float rotation = 0.0f;
    float rotationChange = 0.0f;
    // Widgets side.
    float widgetRotation = 0.0f;
};

// Drag, SecondDrag and SceneDrag.
struct SDragGestureEventInfo : SGestureEventInfo
{
    vec2 dragOffset;    // widgets side
    vec2 localPosition; // widgets side
    // Movement since the previous report.
    vec2 delta;
    vec2 startPosition;
    vec2 velocity;
    int32_t renderGroup = 7; // widgets side
    std::shared_ptr<CWidget> dropTarget;
    std::shared_ptr<CWidget> underWidget;
};

struct SGrabGestureEventInfo : SGestureEventInfo
{
    // 0 left, 1 right, 2 middle, 3 touch; widgets side.
    int32_t button = 3;
    uint32_t modifiers = 0; // widgets side
    vec2 grabOffset;        // widgets side
    vec2 localPosition;     // widgets side
    vec2 reservedVector;
    // The inner tap's start position.
    vec2 tapPosition;
    int32_t renderGroup = 7; // widgets side
    // An answer: a listener that sets it while the drop is reported refuses it.
    bool doNotDrop = false;
    std::shared_ptr<CWidget> dropTarget;
    std::shared_ptr<CWidget> underWidget;
    int32_t reservedValue = 0;
    bool fastGrab = false; // widgets side
};
} // namespace ox
