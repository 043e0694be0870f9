#include "GameObjects/InGameMenuDialog.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"

namespace ox
{
namespace
{
constexpr float kMenuFade = 0.125f;
} // namespace

OX_RTTI_IMPLEMENT(CInGameMenuDialog, "CInGameMenuDialog", 0)

bool CInGameMenuDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInGameMenuDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_ContinueWidgets, "", "Continue Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_OptionsWidgets, "", "Options Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HelpWidgets, "", "Help Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_BackToMenuWidgets, "", "Back To Menu Widget Widget"));
    type->AddFunction(MakeFunctionDef("OnContinueClick", &C::OnContinueClick));
    type->AddFunction(MakeFunctionDef("OnOptionsClick", &C::OnOptionsClick));
    type->AddFunction(MakeFunctionDef("OnHelpClick", &C::OnHelpClick));
    type->AddFunction(MakeFunctionDef("OnQuitClick", &C::OnQuitClick));
    type->AddFunction(MakeFunctionDef("OnShowDialog", &C::OnShowDialog));
    type->AddFunction(MakeFunctionDef("OnHideDialog", &C::OnHideDialog));
    type->AddFunction(MakeFunctionDef("OnChildHide", &C::OnChildHide));
    type->AddFunction(MakeFunctionDef("OnQuitToMenu", &C::OnQuitToMenu));
    return true;
}

void CInGameMenuDialog::OnContinueClick()
{
    PlayClickSound();
    HideDialog(false, kMenuFade);
}

void CInGameMenuDialog::ShowChild(const char* className)
{
    PlayClickSound();
    if (std::shared_ptr<CDialog> dialog = FindDialogType(className))
        dialog->ShowDialog(GetHierarchy(), kMenuFade);
}

void CInGameMenuDialog::OnOptionsClick()
{
    ShowChild("COptionsDialog");
}

void CInGameMenuDialog::OnHelpClick()
{
    ShowChild("CHelpDialog");
}

void CInGameMenuDialog::OnQuitClick()
{
    PlayClickSound();
    std::shared_ptr<CDialog> question = FindDialogType("CQuestionBackToMenuDialog");
    if (!question)
        return;
    // Unique: a second click while the question is open adds nothing, and a
    // cancelled question leaves the connection for the next click.
    question->ConnectUniqueTriggerTo("OnAccept", GetSelf(), "OnQuitToMenu");
    question->ShowDialog(GetHierarchy(), kMenuFade);
}

void CInGameMenuDialog::OnQuitToMenu(const SEventCallInfo& info)
{
    if (std::shared_ptr<CRttiClass> sender = info.GetSender())
        sender->DisconnectTriggerFrom("OnAccept", GetSelf(), "OnQuitToMenu");
    HideDialog(false, kMenuFade);
}

void CInGameMenuDialog::OnChildHide(const SEventCallInfo& info)
{
    std::shared_ptr<CRttiClass> sender = info.GetSender();
    if (!sender)
        return;
    sender->DisconnectTriggerFrom("OnDialogHide", GetSelf(), "OnChildHide");
    auto child = std::dynamic_pointer_cast<CHierarchyObject>(sender);
    ShowDialog(child ? child->GetHierarchy() : nullptr, kMenuFade);
}

void CInGameMenuDialog::OnLoad()
{
    CDialog::OnLoad();
    if (IsHierarchyFlagSet())
        return;
    ConnectUniqueTriggerTo("OnShow", GetSelf(), "OnShowDialog");
    ConnectUniqueTriggerTo("OnHide", GetSelf(), "OnHideDialog");
    const std::pair<std::vector<reference_ptr<CWidget>>*, const char*> lists[] = {
        {&m_ContinueWidgets, "OnContinueClick"},
        {&m_OptionsWidgets, "OnOptionsClick"},
        {&m_HelpWidgets, "OnHelpClick"},
        {&m_BackToMenuWidgets, "OnQuitClick"}};
    for (const auto& [widgets, function] : lists)
    {
        for (const reference_ptr<CWidget>& widget : *widgets)
            WireButton(widget.lock(), function);
    }
}
} // namespace ox
