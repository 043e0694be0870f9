#pragma once

// Actions that open and close dialogs, the in-game menu and pages from
// action lists.

#include "Actions/ActionLogic.h"
#include "RTTI/ReferencePtr.h"

#include <string>
#include <utility>
#include <vector>

namespace ox
{
class CDialog;
class CPageContainer;

// Shows "Dialog" into the action's hierarchy; false when it does not resolve.
class CShowDialogAction : public CActionLogic
{
    OX_RTTI_CLASS(CShowDialogAction, CActionLogic)
public:
    bool DoFireAction() override;
    std::shared_ptr<CDialog> GetDialog() const;

private:
    reference_ptr<CDialog> m_Dialog;
};

// Closes "Dialog" as cancelled ("Is Cancel") or accepted.
class CHideDialogAction : public CActionLogic
{
    OX_RTTI_CLASS(CHideDialogAction, CActionLogic)
public:
    bool DoFireAction() override;

private:
    reference_ptr<CDialog> m_Dialog;
    bool m_IsCancel = false;
};

// Shows a custom information dialog with the action's title and text; an
// empty text leaves the label as it was.
class CShowCustomInfoDialogAction : public CShowDialogAction
{
    OX_RTTI_CLASS(CShowCustomInfoDialogAction, CShowDialogAction)
public:
    bool DoFireAction() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;

private:
    std::string m_Title;
    std::string m_Info;
};

// Shows the project's in-game menu without a fade.
class CShowInGameMenuAction : public CActionLogic
{
    OX_RTTI_CLASS(CShowInGameMenuAction, CActionLogic)
public:
    bool DoFireAction() override;
};

// The base of the page actions: the container they drive.
class CPageContainerAction : public CActionLogic
{
    OX_RTTI_CLASS(CPageContainerAction, CActionLogic)
public:
    std::shared_ptr<CPageContainer> GetPageContainer() const;

private:
    reference_ptr<CPageContainer> m_PageContainer;
};

class CShowPageAction : public CPageContainerAction
{
    OX_RTTI_CLASS(CShowPageAction, CPageContainerAction)
public:
    bool DoFireAction() override;

private:
    int32_t m_PageNumber = 1;
};

class CShowNextPageAction : public CPageContainerAction
{
    OX_RTTI_CLASS(CShowNextPageAction, CPageContainerAction)
public:
    bool DoFireAction() override;
};

class CShowPrevPageAction : public CPageContainerAction
{
    OX_RTTI_CLASS(CShowPrevPageAction, CPageContainerAction)
public:
    bool DoFireAction() override;
};
} // namespace ox
