#include "GameObjects/Dialog.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/TriggerDefImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CDialog, "CDialog", 0)
OX_RTTI_IMPLEMENT(CQuestionDialog, "CQuestionDialog", 0)
OX_RTTI_IMPLEMENT(CQuestionQuitDialog, "CQuestionQuitDialog", 0)
OX_RTTI_IMPLEMENT(CCreateNewProfileDialog, "CCreateNewProfileDialog", 0)
OX_RTTI_IMPLEMENT(CInGameMenuDialog, "CInGameMenuDialog", 0)

bool CDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    const std::string& name = type->GetName();
    for (const char* event : {"OnOpen", "OnAccept", "OnCancel"})
    {
        type->AddField(MakeListField(MakeFieldKey(name, "Events", event)) << FieldFlags{CFF_LIST})
            << FieldFlags{0x1};
        type->AddTriggerDef(MakeTriggerDef<void()>(event));
    }
    type->AddField(OX_RTTI_FIELD(type, CDialog, m_PermanentDialog, "", "Permanent Dialog"));
    type->AddField(OX_RTTI_FIELD(type, CDialog, m_PausingGame, "", "Pausing Game"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnHide"));
    return true;
}

bool CQuestionDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CQuestionDialog::AnswerEnter()
{
    if (std::shared_ptr<CHierarchyObject> action = m_AnswerAction.lock())
    {
        if (auto* role = dynamic_cast<IActionRole*>(action.get()))
            role->FireAction();
    }
    HideDialog(false, 0.125f, false);
}

bool CQuestionQuitDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CCreateNewProfileDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CInGameMenuDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CDialog::ShowDialog(float fade, bool keepLowerVisible)
{
    if (m_Hierarchy)
    {
        m_Hierarchy->ShowDialog(std::static_pointer_cast<CHierarchyObject>(GetSelf()), fade,
                                keepLowerVisible);
    }
}

void CDialog::HideDialog(bool cancel, float fade, bool keepLowerHidden)
{
    if (m_Hierarchy)
    {
        m_Hierarchy->HideDialog(std::static_pointer_cast<CHierarchyObject>(GetSelf()), cancel, fade,
                                keepLowerHidden);
    }
}

void CDialog::InvokeShowAnim(float fade)
{
    m_Hiding = false;
    SetAlpha(1.0f);
    SetVisible(true);
    m_Animating = fade > 0.0f;
}

void CDialog::InvokeHideAnim(float fade)
{
    OX_ASSERT(!m_Animating && "m_fader == NULL");
    m_Hiding = true;
    m_Animating = fade > 0.0f;
}

void CDialog::Accept()
{
    FireTrigger("OnAccept");
    OnAccept();
    FireActions("OnAccept");
    Close();
}

void CDialog::Cancel()
{
    FireTrigger("OnCancel");
    OnCancel();
    FireActions("OnCancel");
    Close();
}

void CDialog::SetAlpha(float alpha)
{
    CWidget::SetAlpha(alpha);
}

void CDialog::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (m_Animating)
    {
        m_Animating = false;
        if (m_Hiding)
            Close();
    }
}

void CDialog::Close()
{
    if (m_Animating || !m_Hiding)
    {
        return;
    }
    m_Hiding = false;
    SetVisible(false);
    if (std::shared_ptr<CHierarchy> host = m_Hierarchy ? m_Hierarchy->GetDialogHost() : nullptr)
    {
        host->RemoveDialog(*this);
    }
    FireTrigger("OnHide");
}
} // namespace ox
