#pragma once

// A widget shown only in the languages it lists.

#include "Widgets/Widget.h"

#include <string>
#include <vector>

namespace ox
{
class CLocalizedWidget : public CWidget
{
    OX_RTTI_CLASS(CLocalizedWidget, CWidget)
public:
    // Visible exactly when the current language is one of the list (compared
    // in lower case); an empty list is never visible.
    void OnLoad() override;

    void SetVisibleLocalizations(std::vector<std::string> languages)
    {
        m_VisibleLocalizations = std::move(languages);
    }

private:
    std::vector<std::string> m_VisibleLocalizations;
};
} // namespace ox
