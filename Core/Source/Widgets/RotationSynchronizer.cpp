#include "Widgets/RotationSynchronizer.h"

#include "RTTI/ClassFieldImpl.h"
#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CRotationSynchronizer, "CRotationSynchronizer", 0)

bool CRotationSynchronizer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotationSynchronizer;
    type->AddField(OX_RTTI_FIELD(type, C, m_Source, "", "Source"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Multiplier, "", "Multiplier"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Offset, "", "Offset"))
        << FieldRange{0.0f, 360.0f} << FieldStep{1.0f} << FieldPrecision{0};
    widgets::AddCommand(type, "Synchronize Rotation");
    return true;
}

void CRotationSynchronizer::Set(const std::shared_ptr<CWidget>& source, float multiplier, float offset)
{
    m_Source = reference_ptr<CWidget>(source);
    m_Multiplier = multiplier;
    m_Offset = offset;
}

void CRotationSynchronizer::Synchronize()
{
    if (const std::shared_ptr<CWidget> source = m_Source.lock())
        SetRotation(m_Multiplier * source->GetRotation() + m_Offset);
}

void CRotationSynchronizer::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (!IsHierarchyFlagSet())
        Synchronize();
}

void CRotationSynchronizer::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (IsHierarchyFlagSet() ? (name == "Synchronize Rotation" || name == "Source") : name == "Rotation")
        Synchronize();
}
} // namespace ox
