#pragma once

// Controls that write what they fire into the widget journal: every action
// list they run as "<name> actions <list>", the triggers the tests follow as
// "<name> <trigger>" (a bool argument as "(1)" or "(0)"). A scene owner that
// journals the mechanics sounds as "sound <sound>" completes the order of
// events.

#include "HierarchyAndObjects/ObjectRoles.h"
#include "WidgetTestClasses.h"
#include "Widgets/Button.h"
#include "Widgets/Checkbox.h"
#include "Widgets/DragWidget.h"
#include "Widgets/RadioGroup.h"
#include "Widgets/ScrollArea.h"
#include "Widgets/ScrollBar.h"
#include "Widgets/Slider.h"
#include "Widgets/ToggleButton.h"
#include "Widgets/ToolBox.h"

#include <string>
#include <string_view>
#include <vector>

namespace ox::test
{
// Connects the journaled triggers that the widget declares to its notes.
void ConnectJournal(CWidget& widget);
void JournalActions(const CWidget& widget, std::string_view list);
// The journal lines that hold one of the words, in order; the journal is
// emptied.
std::vector<std::string> TakeJournalEvents(const std::vector<std::string>& keep);

#define OX_JOURNAL_CONTROL(Name, Base)                                                                       \
    class Name : public Base                                                                                 \
    {                                                                                                        \
        OX_RTTI_CLASS(Name, Base)                                                                            \
    public:                                                                                                  \
        void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override                               \
        {                                                                                                    \
            Base::Initialize(hierarchy);                                                                     \
            ConnectJournal(*this);                                                                           \
        }                                                                                                    \
        bool FireActions(std::string_view list) override                                                     \
        {                                                                                                    \
            JournalActions(*this, list);                                                                     \
            return Base::FireActions(list);                                                                  \
        }                                                                                                    \
    };
OX_JOURNAL_CONTROL(CJournalButton, CButton)
OX_JOURNAL_CONTROL(CJournalToggleButton, CToggleButton)
OX_JOURNAL_CONTROL(CJournalCheckbox, CCheckbox)
OX_JOURNAL_CONTROL(CJournalRadioGroup, CRadioGroup)
OX_JOURNAL_CONTROL(CJournalScrollBar, CScrollBar)
OX_JOURNAL_CONTROL(CJournalScrollArea, CScrollArea)
OX_JOURNAL_CONTROL(CJournalSlider, CSlider)
OX_JOURNAL_CONTROL(CJournalDragWidget, CDragWidget)
OX_JOURNAL_CONTROL(CJournalToolBox, CToolBox)
#undef OX_JOURNAL_CONTROL

// The scene's owner: mechanics sounds go into the journal.
class CJournalSceneOwner : public CHierarchyObject, public IHierarchyOwnerRole
{
    OX_RTTI_CLASS(CJournalSceneOwner, CHierarchyObject)
public:
    void DeleteLater(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> FindTemplate(std::string_view, int) override { return nullptr; }
    std::shared_ptr<CHierarchy> GetDialogHierarchy() override { return nullptr; }
    void OnDialogOpened(bool) override {}
    bool IsFastForwarding() const override { return false; }
    void QueryGameSound(const std::string&) override {}
    bool PlayGameSound(const std::string& name) override
    {
        WidgetJournal().push_back("sound " + name);
        return true;
    }
};
} // namespace ox::test
