#pragma once

// The sensors a parallax widget can follow besides the cursor: an
// accelerometer and a head-tracking service. Neither exists on the desktop;
// a platform layer (or a test) supplies them through the widget services.

#include <memory>

namespace ox
{
struct SAccelerometerSample
{
    // Acceleration along the device's three axes, in m/s².
    float m_Acceleration[3] = {0.0f, 0.0f, 0.0f};
};

class IAccelerometerReader
{
public:
    virtual ~IAccelerometerReader() = default;
    // Reads up to count waiting samples into out; the number read.
    virtual int Read(SAccelerometerSample* out, int count) = 0;
};

struct SHeadTrackingUpdate
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
    bool m_Valid = false;
};

class IHeadTrackingListener
{
public:
    virtual ~IHeadTrackingListener() = default;
    // Whether the listener wants updates now.
    virtual bool IsActive() = 0;
    virtual void OnUpdate(const SHeadTrackingUpdate& update) = 0;
};

class IHeadTrackingService
{
public:
    virtual ~IHeadTrackingService() = default;
    virtual void RegisterListener(const std::shared_ptr<IHeadTrackingListener>& listener) = 0;
    virtual void UnregisterListener(const std::shared_ptr<IHeadTrackingListener>& listener) = 0;
};
} // namespace ox
