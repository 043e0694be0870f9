#include "GameObjects/Pages.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Log.h"

#include <string>

namespace ox
{
namespace
{
constexpr float kPageFade = 0.125f;

// Fades the widget in when it is hidden or still fading.
void RevealPageButton(const std::shared_ptr<CWidget>& widget)
{
    if (widget && (!widget->IsVisible() || widget->IsFading()))
        widget->FadeIn(kPageFade);
}

void RetirePageButton(const std::shared_ptr<CWidget>& widget)
{
    if (widget)
        widget->FadeOut(kPageFade);
}
} // namespace

OX_RTTI_IMPLEMENT(CPageContainer, "CPageContainer", 0)
OX_RTTI_IMPLEMENT(CPage, "CPage", 0)
OX_RTTI_IMPLEMENT(CPageNumberLabel, "CPageNumberLabel", 0)

bool CPageContainer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPageContainer;
    type->AddField(OX_RTTI_FIELD(type, C, m_NextPageButton, "", "Next Page Button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PrevPageButton, "", "Prev Page Button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_NextPage, "Additional Widgets", "Next Page"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PrevPage, "Additional Widgets", "Prev Page"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HasCommonPage, "", "Has Common Page"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnShowNewPage"));
    type->AddFunction(MakeFunctionDef("OnNewPage", &C::OnNewPage));
    return true;
}

bool CPage::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(MakeListField(MakeFieldKey(type->GetName(), "Events", "OnShow")) << FieldFlags{CFF_LIST});
    type->AddFunction(MakeFunctionDef("OnShowPage", &CPage::OnShowPage));
    return true;
}

bool CPageNumberLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPageNumberLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_PageContainer, "", "Page Container"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DisplayPageCount, "", "Display Page Count"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Divider, "", "Divider string"));
    type->AddFunction(MakeFunctionDef("UpdatePageNumber", &C::UpdatePageNumber));
    return true;
}

std::shared_ptr<CPageContainer> FindPageContainer(const CHierarchyObject& object,
                                                  const reference_ptr<CPageContainer>& reference)
{
    if (!reference.IsEmpty())
        return reference.lock();
    for (std::shared_ptr<CHierarchyObject> parent = object.GetParent(); parent; parent = parent->GetParent())
    {
        if (auto container = std::dynamic_pointer_cast<CPageContainer>(parent))
            return container;
    }
    return nullptr;
}

// ---- Container ---------------------------------------------------------------------------

int32_t CPageContainer::GetPageCount() const
{
    const auto children = static_cast<int32_t>(GetChildCount());
    return m_HasCommonPage && children > 0 ? children - 1 : children;
}

std::shared_ptr<CWidget> CPageContainer::PageWidget(int32_t number) const
{
    if (number < 1 || number > static_cast<int32_t>(GetChildCount()))
        return nullptr;
    return std::dynamic_pointer_cast<CWidget>(GetChild(static_cast<uint32_t>(number - 1)));
}

int32_t CPageContainer::GetCurrentPage()
{
    if (m_CurrentPage != 0)
        return m_CurrentPage;
    const int32_t count = GetPageCount();
    for (int32_t number = 1; number <= count; ++number)
    {
        auto child = std::dynamic_pointer_cast<CVisibleObject>(GetChild(static_cast<uint32_t>(number - 1)));
        if (child && child->IsVisibleLocal())
        {
            m_CurrentPage = number;
            break;
        }
    }
    return m_CurrentPage;
}

bool CPageContainer::NextPage()
{
    const int32_t current = GetCurrentPage();
    if (current >= GetPageCount())
        return false;
    ShowPage(current + 1);
    return true;
}

bool CPageContainer::PrevPage()
{
    const int32_t current = GetCurrentPage();
    if (current < 2)
        return false;
    ShowPage(current - 1);
    return true;
}

void CPageContainer::ShowFirstPage()
{
    ShowPage(1);
}

void CPageContainer::ShowLastPage()
{
    ShowPage(GetPageCount());
}

void CPageContainer::ShowPage(int32_t number)
{
    const int32_t count = GetPageCount();
    // A number without a page would fade the current page out and show none.
    if (number < 1 || number > count)
    {
        OX_LOG_WARNING("ox::CPageContainer::ShowPage", 1, "No page %d in %s (%d pages)", number,
                       GetName().c_str(), count);
        return;
    }
    const int32_t current = GetCurrentPage();
    if (number == current)
        return;
    if (std::shared_ptr<CWidget> old = current != 0 ? PageWidget(current) : nullptr)
    {
        old->FadeOut(kPageFade);
        old->ConnectUniqueTriggerTo("OnFadeOutFinished", GetSelf(), "OnNewPage");
    }
    if (std::shared_ptr<CWidget> page = PageWidget(number))
    {
        page->FadeIn(kPageFade);
        page->ConnectUniqueTriggerTo("OnFadeInFinished", GetSelf(), "OnNewPage");
        page->ConnectUniqueTriggerTo("OnFadeInFinished", page, "OnShowPage", false);
    }
    if (number == count)
    {
        RetirePageButton(m_NextPageButton.lock());
        RevealPageButton(m_PrevPageButton.lock());
        RetirePageButton(m_NextPage.lock());
        RevealPageButton(m_PrevPage.lock());
    }
    else if (number == 1)
    {
        RetirePageButton(m_PrevPageButton.lock());
        RevealPageButton(m_NextPageButton.lock());
        RetirePageButton(m_PrevPage.lock());
        RevealPageButton(m_NextPage.lock());
    }
    else
    {
        RevealPageButton(m_PrevPageButton.lock());
        RevealPageButton(m_NextPageButton.lock());
        RevealPageButton(m_PrevPage.lock());
        RevealPageButton(m_NextPage.lock());
    }
    m_CurrentPage = number;
}

void CPageContainer::OnNewPage()
{
    FireTrigger("OnShowNewPage");
}

void CPageContainer::OnLoad()
{
    CPanel::OnLoad();
    if (IsHierarchyFlagSet() || m_Initialized)
        return;
    const int32_t count = GetPageCount();
    if (std::shared_ptr<CWidget> first = count > 0 ? PageWidget(1) : nullptr)
    {
        first->FadeIn(0.0f);
        first->SetEnabled(true);
    }
    for (int32_t number = 2; number <= count; ++number)
    {
        if (auto page =
                std::dynamic_pointer_cast<CVisibleObject>(GetChild(static_cast<uint32_t>(number - 1))))
            page->SetVisible(false);
    }
    if (m_HasCommonPage && count >= 0)
    {
        if (auto common = std::dynamic_pointer_cast<CVisibleObject>(GetChild(static_cast<uint32_t>(count))))
            common->SetVisible(true);
    }
    const std::pair<std::shared_ptr<CWidget>, bool> buttons[] = {{m_PrevPageButton.lock(), false},
                                                                 {m_PrevPage.lock(), false},
                                                                 {m_NextPageButton.lock(), true},
                                                                 {m_NextPage.lock(), true}};
    for (const auto& [widget, visible] : buttons)
    {
        if (!widget)
            continue;
        color value = widget->GetColor();
        value.a = 1.0f;
        widget->SetColor(value);
        widget->SetVisible(visible);
    }
    m_Initialized = true;
}

void CPageContainer::GetGamepadCommands(std::vector<int32_t>& commands) const
{
    auto& self = const_cast<CPageContainer&>(*this);
    const int32_t current = self.GetCurrentPage();
    if (current >= 2)
        commands.push_back(kCommandPrevPage);
    if (current < GetPageCount())
        commands.push_back(kCommandNextPage);
}

bool CPageContainer::HandleGamepadCommand(int32_t command)
{
    if (command == kCommandPrevPage)
        return PrevPage();
    if (command == kCommandNextPage)
        return NextPage();
    return false;
}

// ---- Page and label ----------------------------------------------------------------------

void CPage::OnShowPage()
{
    FireActions("OnShow");
}

std::shared_ptr<CPageContainer> CPageNumberLabel::GetPageContainer() const
{
    return FindPageContainer(*this, m_PageContainer);
}

void CPageNumberLabel::UpdatePageNumber()
{
    const std::shared_ptr<CPageContainer> container = GetPageContainer();
    if (!container)
        return;
    std::string text = std::to_string(container->GetCurrentPage());
    if (m_DisplayPageCount)
        text += m_Divider + std::to_string(container->GetPageCount());
    SetCaption(text);
}

void CPageNumberLabel::OnLoad()
{
    CDynamicLabel::OnLoad();
    if (IsHierarchyFlagSet())
        return;
    if (const std::shared_ptr<CPageContainer> container = GetPageContainer())
        container->ConnectUniqueTriggerTo("OnShowNewPage", GetSelf(), "UpdatePageNumber");
    UpdatePageNumber();
}

void CPageNumberLabel::EnterLocation()
{
    CDynamicLabel::EnterLocation();
    UpdatePageNumber();
}

void CPageNumberLabel::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    CDynamicLabel::GatherFontTexts(pairs);
    pairs.emplace_back(GetFont(), "0123456789 /");
    pairs.emplace_back(GetFont(), m_Divider);
}
} // namespace ox
