#pragma once

// A widget that moves the containers of its layers by their distance as the
// view point changes, so that near layers shift more than far ones. The view
// point (-1..1 on each axis) comes from the cursor on desktop platforms, from
// the accelerometer on mobile ones and from a head-tracking service when one
// exists. The layers are non-visual children listed in "Layers".

#include "RTTI/ReferencePtr.h"
#include "Widgets/ParallaxSensors.h"
#include "Widgets/Widget.h"

#include <memory>
#include <vector>

namespace ox
{
class CParallaxWidgetLayer;

class CParallaxWidget : public CWidget
{
    OX_RTTI_CLASS(CParallaxWidget, CWidget)
public:
    // Carries head-tracking updates to its widget.
    class CParallaxWidgetListener final : public IHeadTrackingListener
    {
    public:
        explicit CParallaxWidgetListener(const std::shared_ptr<CParallaxWidget>& widget) : m_Widget(widget) {}
        // While the widget is visible and its hierarchy is the one shown.
        bool IsActive() override;
        // A valid update with z != 0 sets the view (-x/z, y/z), clamped to
        // -1..1 and aspect-corrected, and applies the layers.
        void OnUpdate(const SHeadTrackingUpdate& update) override;

    private:
        std::weak_ptr<CParallaxWidget> m_Widget;
    };

    CParallaxWidget();
    ~CParallaxWidget() override;

    // Corrects a view offset for the screen's aspect: the longer side's axis
    // is stretched by the ratio; unchanged when a side is 0.
    vec2 CorrectAspect(const vec2& view) const;
    // The same for a given screen size.
    static vec2 CorrectAspectFor(const vec2& view, const vec2& screen);

    // Places every layer's container from the view offset, in list order.
    void ApplyLayers();
    void ApplyLayer(CParallaxWidgetLayer& layer);
    // Orders the layers by distance, largest first (stable), among their siblings.
    void SortLayers();
    // The largest layer distance, at least 0.
    float GetMaxLayerDistance() const;
    // Registers a listener with the head-tracking service when there is one.
    void RegisterHeadTracking();

    const vec2& GetView() const { return m_View; }
    void SetView(const vec2& view) { m_View = view; }
    void SetEffect(float scale, float maximumDistance)
    {
        m_EffectScale = scale;
        m_MaximumDistance = maximumDistance;
    }
    float GetMaximumDistance() const { return m_MaximumDistance; }
    void SetSensors(const vec2& sensitivity, const vec2& offset)
    {
        m_SensorsSensitivity = sensitivity;
        m_SensorsOffset = offset;
    }
    const std::shared_ptr<CParallaxWidgetListener>& GetListener() const { return m_Listener; }
    // The layers of "Layers", in list order.
    std::vector<CParallaxWidgetLayer*> GetLayers() const;

    void Update(float deltaTime) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void Deinitialize(uint32_t reason) override;
    void LeaveLocation() override;

private:
    // Reads the accelerometer into the target; makes the reader on first use.
    void ReadAccelerometer();

    float m_EffectScale = 1.0f;
    float m_MaximumDistance = 1.0f;
    vec2 m_SensorsSensitivity{1.0f, 1.0f};
    vec2 m_SensorsOffset;
    vec2 m_View;
    vec2 m_AccelerometerTarget;
    std::unique_ptr<IAccelerometerReader> m_Accelerometer;
    std::shared_ptr<CParallaxWidgetListener> m_Listener;
};

class CParallaxWidgetLayer : public CHierarchyObject
{
    OX_RTTI_CLASS(CParallaxWidgetLayer, CHierarchyObject)
public:
    float GetDistance() const { return m_Distance; }
    bool UsesDistance() const { return m_UseDistance; }
    float GetScaleFactor() const { return m_ScaleFactor; }
    std::shared_ptr<CHierarchyObject2D> GetContainer() const { return m_Container.lock(); }
    void Set(bool useDistance, float distance, float scaleFactor,
             const std::shared_ptr<CHierarchyObject2D>& container);
    // The nearest parallax widget above the layer.
    std::shared_ptr<CParallaxWidget> FindOwner() const;

    void OnPropertyChange(const CClassField& field) override;

private:
    bool m_UseDistance = true;
    float m_Distance = 0.0f;
    float m_ScaleFactor = 1.0f;
    reference_ptr<CHierarchyObject2D> m_Container;
};
} // namespace ox
