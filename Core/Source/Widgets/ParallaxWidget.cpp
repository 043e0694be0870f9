#include "Widgets/ParallaxWidget.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "Input/IInput.h"
#include "RTTI/MemberHandle.h"
#include "SchemaAndProperty/DropDownList.h"
#include "WidgetDeclare.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CParallaxWidget, "CParallaxWidget", 0)

namespace
{
MemberHandle s_LayersHandle;
MemberHandle s_EffectScaleHandle;
MemberHandle s_MaximumDistanceHandle;
MemberHandle s_GetMaximumDistanceHandle;
MemberHandle s_SortLayersHandle;

// Samples read from the accelerometer in one batch.
constexpr int kAccelerometerBatch = 100;
// The float nearest to -1 / 9.81: one standard gravity gives a full tilt.
constexpr float kPerGravity = -0.101936795f;

std::shared_ptr<IDropDownList> LayerClasses()
{
    std::shared_ptr<CDropDownList> list = CDropDownList::MakeShared(BT_STRING);
    FillDropDownListWithClasses(list.get(), "CParallaxWidgetLayer");
    return list;
}

bool IsDesktopCode(int32_t code)
{
    return code == 0 || code == 1;
}

// Handhelds: the phone and tablet systems and the universal Windows platform.
bool IsMobileCode(int32_t code)
{
    return (code >= 2 && code <= 7) || code == 13;
}

float ClampUnit(float value)
{
    return std::clamp(value, -1.0f, 1.0f);
}
} // namespace

bool CParallaxWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CParallaxWidget;
    s_LayersHandle.Assign(widgets::AddObjectList(type, "Layers", &LayerClasses)
                          << FieldDescription{"List of layers."});
    s_EffectScaleHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_EffectScale, "", "Effect Scale")));
    s_MaximumDistanceHandle.Assign(
        type->AddField(OX_RTTI_FIELD(type, C, m_MaximumDistance, "", "Maximum Distance")));
    s_GetMaximumDistanceHandle.Assign(
        widgets::AddCommand(type, "Get Maximum Distance from Layers")
        << FieldDescription{"Set maximum distance to match further layer distance."});
    s_SortLayersHandle.Assign(widgets::AddCommand(type, "Sort Layers")
                              << FieldDescription{"Sorts layers based on distance."});
    type->AddField(OX_RTTI_FIELD(type, C, m_SensorsSensitivity, "", "Sensors Sensitivity"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SensorsOffset, "", "Sensors Offset")) << FieldRange{-1.0f, 1.0f};
    return true;
}

CParallaxWidget::CParallaxWidget() = default;
CParallaxWidget::~CParallaxWidget() = default;

vec2 CParallaxWidget::CorrectAspect(const vec2& view) const
{
    return CorrectAspectFor(view, WidgetWindowSize());
}

vec2 CParallaxWidget::CorrectAspectFor(const vec2& view, const vec2& screen)
{
    if (screen.x == 0.0f || screen.y == 0.0f)
        return view;
    const float ratio = screen.x / screen.y;
    if (ratio > 1.0f)
        return vec2{view.x * ratio, view.y};
    return vec2{view.x, view.y / ratio};
}

std::vector<CParallaxWidgetLayer*> CParallaxWidget::GetLayers() const
{
    std::vector<CParallaxWidgetLayer*> layers;
    const CClassField* field = s_LayersHandle.Get().get();
    const CHierarchyObject* group = field ? FindGroupByName(*this, *field) : nullptr;
    if (!group)
        return layers;
    for (CHierarchyObject* object : group->GetChildren())
        if (auto* layer = dynamic_cast<CParallaxWidgetLayer*>(object))
            layers.push_back(layer);
    return layers;
}

void CParallaxWidget::ApplyLayer(CParallaxWidgetLayer& layer)
{
    float factor = 1.0f;
    if (layer.UsesDistance())
        factor = m_MaximumDistance > 0.0f ? layer.GetDistance() / m_MaximumDistance : 0.0f;
    const std::shared_ptr<CHierarchyObject2D> container = layer.GetContainer();
    if (!container)
        return;
    const float scale = m_EffectScale * factor * layer.GetScaleFactor();
    container->SetPosition(vec2{m_View.x * scale, m_View.y * scale});
}

void CParallaxWidget::ApplyLayers()
{
    for (CParallaxWidgetLayer* layer : GetLayers())
        ApplyLayer(*layer);
}

float CParallaxWidget::GetMaxLayerDistance() const
{
    float largest = 0.0f;
    for (const CParallaxWidgetLayer* layer : GetLayers())
        largest = std::max(largest, layer->GetDistance());
    return largest;
}

void CParallaxWidget::SortLayers()
{
    std::vector<CParallaxWidgetLayer*> layers = GetLayers();
    std::stable_sort(layers.begin(), layers.end(),
                     [](const CParallaxWidgetLayer* a, const CParallaxWidgetLayer* b)
                     { return a->GetDistance() > b->GetDistance(); });
    for (size_t k = 0; k < layers.size(); ++k)
        if (const std::shared_ptr<CHierarchyObject> parent = layers[k]->GetParent())
            parent->MoveChildToIndex(*layers[k], static_cast<uint32_t>(k));
}

void CParallaxWidget::ReadAccelerometer()
{
    if (!m_Accelerometer)
    {
        const auto& create = WidgetServices().m_CreateAccelerometerReader;
        if (create)
            m_Accelerometer = create();
        return;
    }
    SAccelerometerSample samples[kAccelerometerBatch];
    int count = 0;
    // Only the last, short batch counts: the freshest samples.
    do
        count = std::clamp(m_Accelerometer->Read(samples, kAccelerometerBatch), 0, kAccelerometerBatch);
    while (count == kAccelerometerBatch);
    if (count == 0)
        return;
    float first = 0.0f;
    float second = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        first += samples[i].m_Acceleration[1];
        second += samples[i].m_Acceleration[2];
    }
    const auto& orientation = WidgetServices().m_ScreenOrientation;
    const int32_t side = orientation ? orientation() : 0;
    const float sign = side == 8 ? 1.0f : side == 4 ? -1.0f : 0.0f;
    first = first / static_cast<float>(count) * kPerGravity * sign;
    second = second / static_cast<float>(count) * kPerGravity * sign;
    m_AccelerometerTarget.x = ClampUnit((m_SensorsOffset.x + first) * m_SensorsSensitivity.x);
    m_AccelerometerTarget.y = ClampUnit((m_SensorsOffset.y + second) * m_SensorsSensitivity.y);
}

void CParallaxWidget::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    const int32_t platform = WidgetPlatformCode();
    if (IsDesktopCode(platform))
    {
        const auto& input = WidgetServices().m_Input;
        const std::shared_ptr<IInput> source = input ? input() : nullptr;
        const vec2 screen = WidgetWindowSize();
        if (!source || screen.x == 0.0f || screen.y == 0.0f)
            return;
        const vec2 cursor = source->GetPointerPosition();
        m_View =
            CorrectAspect(vec2{(cursor.x / screen.x - 0.5f) * -2.0f, (cursor.y / screen.y - 0.5f) * -2.0f});
        ApplyLayers();
    }
    else if (IsMobileCode(platform))
    {
        ReadAccelerometer();
        const vec2 view{m_View.x + (m_AccelerometerTarget.x - m_View.x) * 0.5f,
                        m_View.y + (m_AccelerometerTarget.y - m_View.y) * 0.5f};
        // The layers take the corrected view; the next frame moves on from
        // the uncorrected one.
        m_View = CorrectAspect(view);
        ApplyLayers();
        m_View = view;
    }
}

void CParallaxWidget::RegisterHeadTracking()
{
    const auto& service = WidgetServices().m_HeadTracking;
    const std::shared_ptr<IHeadTrackingService> tracking = service ? service() : nullptr;
    if (!tracking)
        return;
    if (m_Listener)
        tracking->UnregisterListener(m_Listener);
    m_Listener =
        std::make_shared<CParallaxWidgetListener>(std::static_pointer_cast<CParallaxWidget>(GetSelf()));
    tracking->RegisterListener(m_Listener);
}

void CParallaxWidget::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (!loaded)
        RegisterHeadTracking();
}

void CParallaxWidget::OnLoad()
{
    CWidget::OnLoad();
    RegisterHeadTracking();
}

void CParallaxWidget::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    if (s_LayersHandle.Refers(field) || s_EffectScaleHandle.Refers(field) ||
        s_MaximumDistanceHandle.Refers(field))
        ApplyLayers();
    else if (s_SortLayersHandle.Refers(field))
    {
        SortLayers();
        ApplyLayers();
    }
    else if (s_GetMaximumDistanceHandle.Refers(field))
    {
        m_MaximumDistance = GetMaxLayerDistance();
        NotifyFieldChanged(s_MaximumDistanceHandle.Get());
    }
}

void CParallaxWidget::Deinitialize(uint32_t reason)
{
    if (m_Listener)
    {
        const auto& service = WidgetServices().m_HeadTracking;
        if (const std::shared_ptr<IHeadTrackingService> tracking = service ? service() : nullptr)
            tracking->UnregisterListener(m_Listener);
        m_Listener.reset();
    }
    m_Accelerometer.reset();
    CWidget::Deinitialize(reason);
}

void CParallaxWidget::LeaveLocation()
{
    CWidget::LeaveLocation();
    m_Accelerometer.reset();
}

bool CParallaxWidget::CParallaxWidgetListener::IsActive()
{
    const std::shared_ptr<CParallaxWidget> widget = m_Widget.lock();
    if (!widget || !widget->IsVisible())
        return false;
    const CHierarchy* hierarchy = widget->GetCHierarchy();
    const auto& isCurrent = WidgetServices().m_IsCurrentHierarchy;
    return hierarchy && (!isCurrent || isCurrent(*hierarchy));
}

void CParallaxWidget::CParallaxWidgetListener::OnUpdate(const SHeadTrackingUpdate& update)
{
    const std::shared_ptr<CParallaxWidget> widget = m_Widget.lock();
    if (!widget || !update.m_Valid || update.m_Z == 0.0f)
        return;
    widget->SetView(
        widget->CorrectAspect(vec2{ClampUnit(-update.m_X / update.m_Z), ClampUnit(update.m_Y / update.m_Z)}));
    widget->ApplyLayers();
}

OX_RTTI_IMPLEMENT(CParallaxWidgetLayer, "CParallaxWidgetLayer", 0x8)

bool CParallaxWidgetLayer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CParallaxWidgetLayer;
    type->AddField(OX_RTTI_FIELD(type, C, m_UseDistance, "", "Use Distance"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Distance, "", "Distance"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScaleFactor, "", "Scale Factor"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Container, "", "Container"));
    return true;
}

void CParallaxWidgetLayer::Set(bool useDistance, float distance, float scaleFactor,
                               const std::shared_ptr<CHierarchyObject2D>& container)
{
    m_UseDistance = useDistance;
    m_Distance = distance;
    m_ScaleFactor = scaleFactor;
    m_Container = reference_ptr<CHierarchyObject2D>(container);
}

std::shared_ptr<CParallaxWidget> CParallaxWidgetLayer::FindOwner() const
{
    for (std::shared_ptr<CHierarchyObject> node = GetParent(); node; node = node->GetParent())
        if (auto owner = std::dynamic_pointer_cast<CParallaxWidget>(node))
            return owner;
    return nullptr;
}

void CParallaxWidgetLayer::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    // Every declared field of the layer moves its container.
    if (const std::shared_ptr<CParallaxWidget> owner = FindOwner())
        owner->ApplyLayer(*this);
}
} // namespace ox
