#include "Widgets/LocalizedWidget.h"

#include "RTTI/ClassFieldImpl.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <cctype>

namespace ox
{
OX_RTTI_IMPLEMENT(CLocalizedWidget, "CLocalizedWidget", 0)

namespace
{
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

bool CLocalizedWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        OX_RTTI_FIELD(type, CLocalizedWidget, m_VisibleLocalizations, "", "Visible Localizations"));
    return true;
}

void CLocalizedWidget::OnLoad()
{
    CWidget::OnLoad();
    const std::string language = Lower(WidgetLanguage());
    const bool shown = std::any_of(m_VisibleLocalizations.begin(), m_VisibleLocalizations.end(),
                                   [&](const std::string& entry) { return Lower(entry) == language; });
    SetVisible(shown);
}
} // namespace ox
