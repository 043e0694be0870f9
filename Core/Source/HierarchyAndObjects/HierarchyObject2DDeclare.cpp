// The reflected declaration of the 2-D object: its saved fields, its triggers
// and its script functions. The names are those of stored data and scripts.

#include "HierarchyAndObjects/HierarchyObject2D.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"

#include <string>

namespace ox
{
OX_RTTI_IMPLEMENT(CHierarchyObject2D, "CHierarchyObject2D", 0)

MemberHandle CHierarchyObject2D::s_PositionField;
MemberHandle CHierarchyObject2D::s_PivotField;
MemberHandle CHierarchyObject2D::s_ScaleField;
MemberHandle CHierarchyObject2D::s_RotationField;
MemberHandle CHierarchyObject2D::s_WidthField;
MemberHandle CHierarchyObject2D::s_HeightField;
MemberHandle CHierarchyObject2D::s_ColorField;
MemberHandle CHierarchyObject2D::s_ForceColorField;
MemberHandle CHierarchyObject2D::s_PivotInCenterField;
MemberHandle CHierarchyObject2D::s_LoadResourcesOnShowField;
std::weak_ptr<CTriggerDef> CHierarchyObject2D::s_OnFlightUpdateDef;
std::weak_ptr<CTriggerDef> CHierarchyObject2D::s_OnFlightFinishedDef;

bool CHierarchyObject2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CHierarchyObject2D;
    const std::string& name = type->GetName();
    const auto boolFlag = [&](const char* fieldName, uint32_t mask)
    {
        return type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(MakeFieldKey(name, "", fieldName),
                                                                           offsetof(C, m_BoolFields), mask));
    };

    // Fields.
    s_PositionField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Position, "Transformation", "Position"))
                           << FieldPrecision{0} << FieldStep{1.0f} << FieldFlags{CFF_TRANSFORM});
    s_PivotField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Pivot, "Transformation", "Pivot"))
                        << FieldPrecision{0} << FieldStep{1.0f} << FieldFlags{CFF_TRANSFORM});
    s_ScaleField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Scale, "Transformation", "Scale"))
                        << FieldPrecision{3} << FieldStep{0.05f} << FieldFlags{CFF_TRANSFORM});
    s_RotationField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Rotation, "Transformation", "Rotation"))
                           << FieldPrecision{2} << FieldStep{0.01f} << FieldFlags{CFF_ANGLE});

    CClassTypeInfo::SetDefaultCategory("|General|Graphics");
    s_WidthField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Width, "", "Width"))
                        << FieldPrecision{0} << FieldStep{1.0f} << FieldFlags{CFF_TRANSFORM});
    s_HeightField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Height, "", "Height"))
                         << FieldPrecision{0} << FieldStep{1.0f} << FieldFlags{CFF_TRANSFORM});
    CClassTypeInfo::SetDefaultCategory("");

    s_ColorField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Color, "", "Color"))
                        << FieldCategory{"Graphics"});
    s_ForceColorField.Assign(boolFlag("Force Color", ForceColorFlag) << FieldCategory{"Graphics"});
    s_PivotInCenterField.Assign(boolFlag("Pivot In Center", PivotInCenterFlag));
    s_LoadResourcesOnShowField.Assign(boolFlag("Load Resources On Show", LoadResourcesOnShowFlag));

    CClassTypeInfo::SetDefaultCategory("|Effects");
    type->AddField(OX_RTTI_FIELD(type, C, m_RenderChannels, "Render Channels", "All"))
        << FieldFlags{CFF_HIDDEN} << FieldFlags{CFF_NO_XML_ASSIGN | CFF_NO_XML};
    for (uint16_t bit = 0; bit < 8; ++bit)
    {
        const std::string channel = "Channel " + std::to_string(bit);
        type->AddField(cClassFlagFieldImpl<unsigned short>::CreateNew(
            MakeFieldKey(name, "Render Channels", channel), offsetof(C, m_RenderChannels),
            static_cast<unsigned short>(1u << bit)))
            << FieldFlags{CFF_NO_BINARY};
    }
    CClassTypeInfo::SetDefaultCategory("");

    // Triggers.
    s_OnFlightUpdateDef = type->AddTriggerDef(MakeTriggerDef<void()>("OnFlightUpdate"));
    s_OnFlightFinishedDef = type->AddTriggerDef(MakeTriggerDef<void()>("OnFlightFinished"));

    // Functions.
    type->AddFunction(MakeFunctionDef("SetPosition", &C::SetPosition, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetPositionAbsolute", &C::SetPositionAbsolute, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetRotation", &C::SetRotation, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetRotationAbsolute", &C::SetRotationAbsolute, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetColor", &C::SetColor, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetAlpha", &C::SetAlpha, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetWidth", &C::SetWidth, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetHeight", &C::SetHeight, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetPivot", &C::SetPivot, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetScale", &C::SetScale, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Move", &C::Move, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Rotate", &C::Rotate, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetPosition", &C::GetPosition, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetPositionAbsolute", &C::GetPositionAbsoluteBound, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetRotation", &C::GetRotation, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetRotationAbsolute", &C::GetRotationAbsolute, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetColor", &C::GetColor, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetWidth", &C::GetWidth, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetHeight", &C::GetHeight, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetScale", &C::GetScale, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetPivot", &C::GetPivot, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetTransformation", &C::GetTransformation, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetDepthOrder", &C::GetDepthOrder, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetRenderGroup", &C::GetRenderGroup, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("IsPointInside", &C::IsPointInside, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetRenderGroup", &C::SetRenderGroup, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetRenderGroupRecursive", &C::SetRenderGroupRecursive, FF_CONSOLE));
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("PointWorldToLocal", &C::PointWorldToLocal, 0)),
                       FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("VectorWorldToLocal", &C::VectorWorldToLocal, 0)),
                       FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("PointLocalToWorld", &C::PointLocalToWorld, 0)),
                       FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("VectorLocalToWorld", &C::VectorLocalToWorld, 0)),
                       FF_SCRIPT_CALLABLE);
    return true;
}
} // namespace ox
