#include "Actions/DialogActions.h"

#include "GameObjects/Dialog.h"
#include "GameObjects/DialogProjectRole.h"
#include "GameObjects/Pages.h"
#include "GameObjects/QuestionDialogs.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/ClassFieldImpl.h"
#include "Widgets/Label.h"

namespace ox
{
namespace
{
constexpr float kActionDialogFade = 0.125f;
} // namespace

OX_RTTI_IMPLEMENT(CShowDialogAction, "CShowDialogAction", 0)
OX_RTTI_IMPLEMENT(CHideDialogAction, "CHideDialogAction", 0)
OX_RTTI_IMPLEMENT(CShowCustomInfoDialogAction, "CShowCustomInfoDialogAction", 0)
OX_RTTI_IMPLEMENT(CShowInGameMenuAction, "CShowInGameMenuAction", 0)
OX_RTTI_IMPLEMENT(CPageContainerAction, "CPageContainerAction", 0)
OX_RTTI_IMPLEMENT(CShowPageAction, "CShowPageAction", 0)
OX_RTTI_IMPLEMENT(CShowNextPageAction, "CShowNextPageAction", 0)
OX_RTTI_IMPLEMENT(CShowPrevPageAction, "CShowPrevPageAction", 0)

bool CShowDialogAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CShowDialogAction, m_Dialog, "", "Dialog"));
    return true;
}

bool CHideDialogAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CHideDialogAction, m_Dialog, "", "Dialog"));
    type->AddField(OX_RTTI_FIELD(type, CHideDialogAction, m_IsCancel, "", "Is Cancel"));
    return true;
}

bool CShowCustomInfoDialogAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CShowCustomInfoDialogAction, m_Title, "", "Title")) << FieldFlags{0x8};
    type->AddField(OX_RTTI_FIELD(type, CShowCustomInfoDialogAction, m_Info, "", "Info")) << FieldFlags{0x8};
    return true;
}

bool CShowInGameMenuAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CPageContainerAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CPageContainerAction, m_PageContainer, "", "Page Container"));
    return true;
}

bool CShowPageAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CShowPageAction, m_PageNumber, "", "Page Numebr"));
    return true;
}

bool CShowNextPageAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CShowPrevPageAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// ---- Dialogs -----------------------------------------------------------------------------

std::shared_ptr<CDialog> CShowDialogAction::GetDialog() const
{
    return m_Dialog.lock();
}

bool CShowDialogAction::DoFireAction()
{
    std::shared_ptr<CDialog> dialog = m_Dialog.lock();
    if (!dialog)
        return false;
    dialog->ShowDialog(GetHierarchy(), kActionDialogFade);
    return true;
}

bool CHideDialogAction::DoFireAction()
{
    std::shared_ptr<CDialog> dialog = m_Dialog.lock();
    if (!dialog)
        return false;
    dialog->HideDialog(m_IsCancel, kActionDialogFade);
    return true;
}

bool CShowCustomInfoDialogAction::DoFireAction()
{
    if (!CShowDialogAction::DoFireAction())
        return false;
    if (auto custom = std::dynamic_pointer_cast<CCustomInfoDialog>(GetDialog()))
    {
        if (!m_Title.empty())
            custom->SetTitle(m_Title);
        if (!m_Info.empty())
            custom->SetInfo(m_Info);
    }
    return true;
}

void CShowCustomInfoDialogAction::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    CShowDialogAction::GatherFontTexts(pairs);
    auto custom = std::dynamic_pointer_cast<CCustomInfoDialog>(GetDialog());
    if (!custom)
        return;
    if (!m_Info.empty())
    {
        if (std::shared_ptr<CLabel> label = custom->GetInfoLabel())
            pairs.emplace_back(label->GetFont(), m_Info);
    }
    if (!m_Title.empty())
    {
        if (std::shared_ptr<CLabel> label = custom->GetTitleLabel())
            pairs.emplace_back(label->GetFont(), m_Title);
    }
}

bool CShowInGameMenuAction::DoFireAction()
{
    CHierarchy* hierarchy = GetCHierarchy();
    auto* project = hierarchy ? dynamic_cast<IDialogProjectRole*>(hierarchy->GetOwner().get()) : nullptr;
    return project && project->ShowInGameMenuDialog(true);
}

// ---- Pages -------------------------------------------------------------------------------

std::shared_ptr<CPageContainer> CPageContainerAction::GetPageContainer() const
{
    return FindPageContainer(*this, m_PageContainer);
}

bool CShowPageAction::DoFireAction()
{
    std::shared_ptr<CPageContainer> container = GetPageContainer();
    if (!container)
        return false;
    container->ShowPage(m_PageNumber);
    return true;
}

bool CShowNextPageAction::DoFireAction()
{
    std::shared_ptr<CPageContainer> container = GetPageContainer();
    if (!container)
        return false;
    container->NextPage();
    return true;
}

bool CShowPrevPageAction::DoFireAction()
{
    std::shared_ptr<CPageContainer> container = GetPageContainer();
    if (!container)
        return false;
    container->PrevPage();
    return true;
}
} // namespace ox
