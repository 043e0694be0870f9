#include "HierarchyAndObjects/VisibleObject.h"

#include "HierarchyAndObjects/ScriptEvents.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
constexpr uint32_t kVisibleFlag = 0x1;

// The "Visible" field and the two trigger definitions, as the class
// declared them.
std::weak_ptr<CClassField> s_VisibleField;
std::weak_ptr<CTriggerDef> s_OnShowDef;
std::weak_ptr<CTriggerDef> s_OnHideDef;

void FireDeclaredTrigger(CRttiClass& object, const std::weak_ptr<CTriggerDef>& handle, const char* name)
{
    if (std::shared_ptr<CTriggerDef> definition = handle.lock())
    {
        object.FireTrigger(definition);
    }
    else
    {
        object.FireTrigger(name);
    }
}
} // namespace

OX_RTTI_IMPLEMENT_EX(CVisibleObject, "CVisibleObject", 0, &sev::g_VisibleObjectEvents)

bool CVisibleObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CVisibleObject;
    CClassTypeInfo::SetDefaultCategory("|General|Graphics");
    s_VisibleField =
        type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(
            MakeFieldKey(type->GetName(), "", "Visible"), offsetof(C, m_BoolFields), kVisibleFlag))
        << FieldFlags{CFF_TRANSFORM};
    CClassTypeInfo::SetDefaultCategory("");

    type->AddFunction(MakeFunctionDef("SetVisible", &C::SetVisible, FF_CONSOLE));
    type->AddFunction(
        MakeFunctionDef("Show", static_cast<void (C::*)(const SEventCallInfo&)>(&C::Show), FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Hide", &C::Hide, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("IsVisible", &C::IsVisible, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("IsVisibleLocal", &C::IsVisibleLocal, FF_CONSOLE));

    s_OnShowDef = type->AddTriggerDef(MakeTriggerDef<void()>("OnShow"));
    s_OnHideDef = type->AddTriggerDef(MakeTriggerDef<void()>("OnHide"));
    return true;
}

CVisibleObject::CVisibleObject()
{
    SetStateFlag(OSF_VISIBLE_OBJECT, true);
    m_BoolFields |= kVisibleFlag;
}

void CVisibleObject::Show(const SEventCallInfo&)
{
    Show();
}

void CVisibleObject::Show()
{
    if (IsVisibleLocal())
    {
        return;
    }
    SetVisible(true);
    FireDeclaredTrigger(*this, s_OnShowDef, "OnShow");
}

void CVisibleObject::SetVisible(bool visible)
{
    if (visible == IsVisibleLocal())
    {
        return;
    }
    m_BoolFields = visible ? (m_BoolFields | kVisibleFlag) : (m_BoolFields & ~kVisibleFlag);
    NotifyFieldChanged(s_VisibleField.lock());
    if (visible)
    {
        sev::OnShow(*this);
    }
    else
    {
        sev::OnHide(*this);
    }
}

void CVisibleObject::Hide()
{
    if (!IsVisibleLocal())
    {
        return;
    }
    SetVisible(false);
    FireDeclaredTrigger(*this, s_OnHideDef, "OnHide");
}

bool CVisibleObject::IsVisible() const
{
    if (!IsVisibleLocal())
    {
        return false;
    }
    // Objects of other kinds between this one and the nearest visible
    // ancestor do not count.
    for (const CHierarchyObject* node = GetParentRaw(); node; node = node->GetParentRaw())
    {
        if (node->GetStateFlags() & OSF_VISIBLE_OBJECT)
        {
            return static_cast<const CVisibleObject*>(node)->IsVisible();
        }
    }
    return true;
}

void CVisibleObject::OnVisibilityChange()
{
    sev::OnVisibilityChanged(*this);
}

void CVisibleObject::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    const std::shared_ptr<CClassField> visible = s_VisibleField.lock();
    if (!visible || &field != visible.get())
    {
        return;
    }
    OnVisibilityChange();
    // A visible descendant's answer depends on this flag: every one of them
    // (and this object again, as the first of the list) hears of it.
    std::vector<CVisibleObject*> objects;
    CollectVisibleObjects(*this, objects);
    for (CVisibleObject* object : objects)
    {
        object->OnVisibilityChange();
    }
}

void CVisibleObject::SetParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    CHierarchyObject::SetParent(parent);
    OnVisibilityChange();
}

void CVisibleObject::OnParentMoved(CHierarchyObject&, int)
{
    OnVisibilityChange();
}

void CVisibleObject::log(const char* text)
{
    CHierarchyObject::log(text);
    OX_LOG_INFO("ox::CVisibleObject::log", 0, "   IsVisible: %d", IsVisible() ? 1 : 0);
    OX_LOG_INFO("ox::CVisibleObject::log", 0, "   IsVisibleLocal: %d", IsVisibleLocal() ? 1 : 0);
}

void CVisibleObject::CollectVisibleObjects(CHierarchyObject& root, std::vector<CVisibleObject*>& out)
{
    if (root.GetStateFlags() & OSF_VISIBLE_OBJECT)
    {
        out.push_back(static_cast<CVisibleObject*>(&root));
    }
    for (CHierarchyObject* child : root.GetChildren())
    {
        CollectVisibleObjects(*child, out);
    }
}
} // namespace ox
