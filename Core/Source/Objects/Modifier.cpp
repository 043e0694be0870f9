// Minimal: to be completed by the scene-object subsystem.

#include "Objects/Modifier.h"

#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/Variant.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CModifier, "CModifier", 0)

bool CModifier::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CModifier::BindField(const std::shared_ptr<CRttiClass>& target, std::string_view group,
                          std::string_view name)
{
    m_Target.reset();
    m_Field.reset();
    std::shared_ptr<CClassField> field = target ? target->FindPropertyField(group, name) : nullptr;
    if (!field)
    {
        return false;
    }
    m_Target = target;
    m_Field = std::move(field);
    return true;
}

void CModifier::SetRange(float start, float end)
{
    m_Start = {start, 0.0f};
    m_End = {end, 0.0f};
    m_Components = 1;
}

void CModifier::SetRange(const vec2& start, const vec2& end)
{
    m_Start = {start.x, start.y};
    m_End = {end.x, end.y};
    m_Components = 2;
}

void CModifier::SetTimerSettings(float interval, bool looped, bool useFastForward, bool autoDelete)
{
    m_Duration = interval;
    m_FastForwardAllowed = useFastForward;
    Super::SetTimerSettings(interval, looped, useFastForward, autoDelete);
}

void CModifier::StartTimer()
{
    m_Time = 0.0f;
    Super::StartTimer();
    Apply(0.0f);
}

void CModifier::Update(float deltaTime)
{
    if (IsRunning())
    {
        m_Time += deltaTime;
        // A duration of 0 (or NaN) jumps to the end.
        const float t = m_Duration > 0.0f ? std::min(1.0f, m_Time / m_Duration) : 1.0f;
        Apply(t);
        if (t >= 1.0f)
        {
            // A looped modifier starts its next round from the start value.
            m_Time = 0.0f;
        }
    }
    Super::Update(deltaTime);
}

void CModifier::FastForward()
{
    if (IsRunning() && m_FastForwardAllowed)
    {
        Apply(1.0f);
    }
    Super::FastForward();
}

void CModifier::Apply(float t)
{
    const std::shared_ptr<CRttiClass> target = m_Target.lock();
    if (!target || !m_Field || m_Components == 0)
    {
        return;
    }
    std::array<float, 2> value = m_End;
    if (t < 1.0f)
    {
        for (size_t i = 0; i < value.size(); ++i)
            value[i] = m_Start[i] + (m_End[i] - m_Start[i]) * t;
    }
    bool written = false;
    if (m_Components == 1)
    {
        written = m_Field->SetFromVariant(target.get(), CVariantValImpl<float>(value[0]), 0);
    }
    else
    {
        written = m_Field->SetFromVariant(target.get(), CVariantValImpl<vec2>(vec2{value[0], value[1]}), 0);
    }
    // The target reacts as to an edit of the field (a 2-D object marks its
    // placement out of date).
    if (written)
    {
        if (CHierarchyObject* object = ostra_dynamic_cast<CHierarchyObject>(target.get()))
            object->NotifyFieldChanged(m_Field);
    }
}
} // namespace ox
