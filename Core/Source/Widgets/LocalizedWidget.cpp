#include "Widgets/LocalizedWidget.h"

#include "RTTI/ClassFieldImpl.h"
#include "Widgets/WidgetServices.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CLocalizedWidget, "CLocalizedWidget", 0)

namespace
{
// ASCII letters only: localisation names are plain codes.
void LowerAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}
} // namespace

bool CLocalizedWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        OX_RTTI_FIELD(type, CLocalizedWidget, m_VisibleLocalizations, "", "Visible Localizations"));
    return true;
}

void CLocalizedWidget::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    UpdateLocalizationVisibility();
}

void CLocalizedWidget::OnLoad()
{
    CWidget::OnLoad();
    UpdateLocalizationVisibility();
}

bool CLocalizedWidget::IsVisible() const
{
    return m_IsLocalizationVisible && CWidget::IsVisible();
}

void CLocalizedWidget::UpdateLocalizationVisibility()
{
    std::string current = WidgetLanguage();
    LowerAscii(current);
    for (std::string& entry : m_VisibleLocalizations)
    {
        LowerAscii(entry);
        if (entry == current)
        {
            // Never cleared: a widget once shown stays shown.
            m_IsLocalizationVisible = true;
            return;
        }
    }
}
} // namespace ox
