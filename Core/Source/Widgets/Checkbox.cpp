#include "Widgets/Checkbox.h"

#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/RadioGroup.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CCheckbox, "CCheckbox", 0)

bool CCheckbox::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCheckbox;
    using widgets::AsImageFile;
    type->AddField(OX_RTTI_FIELD(type, C, m_AlphaBlendMode, "", "Alpha Blend Mode"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_ImagePosition, "", "Image Position"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ImageSize, "", "Image Size"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Checked, "", "Checked"));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BkgDisabledTexture, "", "Bkg Disabled Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BkgEnabledTexture, "", "Bkg Enabled Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_OverOrPressTexture, "", "Over Or Press Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_OverAndPressTexture, "", "Over And Press Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_MarkDisabledTexture, "", "Mark Disabled Texture")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_MarkEnabledTexture, "", "Mark Enabled Texture")));
    CClassTypeInfo::SetDefaultCategory("Logic");
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Plays mechanics sounds",
                          PlaysMechanicsSoundsFlag);
    CClassTypeInfo::SetDefaultCategory("");
    widgets::AddActionList(type, "OnCheck");
    widgets::AddActionList(type, "OnUncheck");
    widgets::AddActionList(type, "OnMouseEnter");
    widgets::AddActionList(type, "OnMouseLeave");
    type->AddTriggerDef(MakeTriggerDef<void()>("OnCheck"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnUncheck"));
    type->AddTriggerDef(MakeTriggerDef<void(bool)>("OnCheckboxToggled"));
    return true;
}

void CCheckbox::Check()
{
    if (m_Checked)
        return;
    if (const std::shared_ptr<CRadioGroup> group = m_RadioGroup.lock())
        group->UncheckOthers(*this);
    m_Checked = true;
    UpdateImages();
    FireActions("OnCheck");
    FireTrigger("OnCheck");
    widgets::FireBoolTrigger(*this, "OnCheckboxToggled", true);
}

void CCheckbox::Uncheck()
{
    if (!m_Checked)
        return;
    m_Checked = false;
    UpdateImages();
    FireActions("OnUncheck");
    FireTrigger("OnUncheck");
    widgets::FireBoolTrigger(*this, "OnCheckboxToggled", false);
}
} // namespace ox
