#pragma once

// A widget shown only in the localisations it lists (compared in lower
// case): once the current one is found in the list the widget stays shown
// for its life; an empty list is never shown.

#include "Widgets/Widget.h"

#include <string>
#include <vector>

namespace ox
{
class CLocalizedWidget : public CWidget
{
    OX_RTTI_CLASS(CLocalizedWidget, CWidget)
public:
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;
    // False until the current localisation was found in the list.
    bool IsVisible() const override;
    // Lower-cases the list in place and looks for the current localisation.
    void UpdateLocalizationVisibility();

    const std::vector<std::string>& GetVisibleLocalizations() const { return m_VisibleLocalizations; }
    void SetVisibleLocalizations(std::vector<std::string> languages)
    {
        m_VisibleLocalizations = std::move(languages);
    }

private:
    std::vector<std::string> m_VisibleLocalizations;
    bool m_IsLocalizationVisible = false;
};
} // namespace ox
