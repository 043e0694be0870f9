#pragma once

// Widgets that note the triggers they fire: every trigger the widget base
// and the panel declare is connected to a function that writes
// "<name> <trigger>" into the journal.

#include "RTTI/ClassField.h"
#include "Widgets/Label.h"
#include "Widgets/Panel.h"

#include <string>
#include <vector>

namespace ox::test
{
std::vector<std::string>& WidgetJournal();
size_t WidgetJournalCount(const std::string& line);

class CJournalPanel : public CPanel
{
    OX_RTTI_CLASS(CJournalPanel, CPanel)
public:
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnPropertyChange(const CClassField& field) override
    {
        CPanel::OnPropertyChange(field);
        WidgetJournal().push_back(GetName() + " changed " + field.GetName());
    }
};

class CJournalLabel : public CLabel
{
    OX_RTTI_CLASS(CJournalLabel, CLabel)
public:
    void SetCaption(const std::string& caption) override
    {
        WidgetJournal().push_back(GetName() + " SetCaption " + caption);
        CLabel::SetCaption(caption);
    }
};
} // namespace ox::test
