#pragma once

// A container that shows its child pages one at a time, cross-fading between
// them and fading its next and previous buttons in and out at the ends; the
// page that runs its "OnShow" actions when it has faded in; and the label
// that shows the page number.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"
#include "Widgets/SimpleLabels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
class CPageContainer : public CPanel
{
    OX_RTTI_CLASS(CPageContainer, CPanel)
public:
    // Game-pad commands: previous and next page.
    static constexpr int32_t kCommandPrevPage = 4;
    static constexpr int32_t kCommandNextPage = 5;

    virtual bool NextPage();
    virtual bool PrevPage();
    virtual void ShowFirstPage();
    virtual void ShowLastPage();
    // Cross-fades to page n (1 to the page count); other numbers are refused
    // with a warning.
    virtual void ShowPage(int32_t number);
    // The children less the common page.
    int32_t GetPageCount() const;
    // The cached page, else the first visible page (cached); 0 when none.
    int32_t GetCurrentPage();
    // Fires "OnShowNewPage".
    void OnNewPage();

    void OnLoad() override;
    void GetGamepadCommands(std::vector<int32_t>& commands) const override;
    bool HandleGamepadCommand(int32_t command) override;

private:
    std::shared_ptr<CWidget> PageWidget(int32_t number) const;

    reference_ptr<CWidget> m_NextPageButton;
    reference_ptr<CWidget> m_PrevPageButton;
    reference_ptr<CWidget> m_NextPage;
    reference_ptr<CWidget> m_PrevPage;
    bool m_HasCommonPage = false;
    int32_t m_CurrentPage = 0;
    bool m_Initialized = false;
};

class CPage : public CPanel
{
    OX_RTTI_CLASS(CPage, CPanel)
public:
    // Runs the "OnShow" actions.
    void OnShowPage();
};

class CPageNumberLabel : public CDynamicLabel
{
    OX_RTTI_CLASS(CPageNumberLabel, CDynamicLabel)
public:
    // "Page Container" when it resolves; when it is unset, the nearest
    // ancestor container.
    std::shared_ptr<CPageContainer> GetPageContainer() const;
    void UpdatePageNumber();
    void OnLoad() override;
    void EnterLocation() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;

private:
    reference_ptr<CPageContainer> m_PageContainer;
    bool m_DisplayPageCount = false;
    std::string m_Divider = " / ";
};

// The container of a page action or label: the reference when it resolves,
// the nearest ancestor container when it is unset, else none.
std::shared_ptr<CPageContainer> FindPageContainer(const CHierarchyObject& object,
                                                  const reference_ptr<CPageContainer>& reference);
} // namespace ox
