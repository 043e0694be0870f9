#include "ControlJournal.h"

#include "RTTI/FunctionTypeInfoImpl.h"

namespace ox::test
{
OX_RTTI_IMPLEMENT(CJournalButton, "CJournalButton", 0)
OX_RTTI_IMPLEMENT(CJournalToggleButton, "CJournalToggleButton", 0)
OX_RTTI_IMPLEMENT(CJournalCheckbox, "CJournalCheckbox", 0)
OX_RTTI_IMPLEMENT(CJournalRadioGroup, "CJournalRadioGroup", 0)
OX_RTTI_IMPLEMENT(CJournalScrollBar, "CJournalScrollBar", 0)
OX_RTTI_IMPLEMENT(CJournalScrollArea, "CJournalScrollArea", 0)
OX_RTTI_IMPLEMENT(CJournalSlider, "CJournalSlider", 0)
OX_RTTI_IMPLEMENT(CJournalDragWidget, "CJournalDragWidget", 0)
OX_RTTI_IMPLEMENT(CJournalToolBox, "CJournalToolBox", 0)
OX_RTTI_IMPLEMENT(CJournalSceneOwner, "CJournalSceneOwner", 0)

namespace
{
// Trigger name, note function name, the note.
#define OX_CONTROL_TRIGGERS(X)                                                                               \
    X("OnMouseButtonDown", OnMouseButtonDown, )                                                              \
    X("OnMouseLeftButtonDown", OnMouseLeftButtonDown, )                                                      \
    X("OnMouseButtonUp", OnMouseButtonUp, )                                                                  \
    X("OnMouseLeftButtonUp", OnMouseLeftButtonUp, )                                                          \
    X("OnMouseClick", OnMouseClick, )                                                                        \
    X("OnMouseLeftClick", OnMouseLeftClick, )                                                                \
    X("OnMouseRightClick", OnMouseRightClick, )                                                              \
    X("OnTouchClick", OnTouchClick, )                                                                        \
    X("OnMouseEnter", OnMouseEnter, )                                                                        \
    X("OnMouseLeave", OnMouseLeave, )                                                                        \
    X("OnAccessChanged", OnAccessChanged, )                                                                  \
    X("OnButtonToggled", OnButtonToggled, )                                                                  \
    X("OnCheck", OnCheck, )                                                                                  \
    X("OnUncheck", OnUncheck, )                                                                              \
    X("On change value", OnChangeValue, )                                                                    \
    X("ValueSteady", ValueSteady, )                                                                          \
    X("OnToolBoxShow", OnToolBoxShow, )                                                                      \
    X("OnToolBoxHide", OnToolBoxHide, )

void JournalLine(const CWidget& widget, const std::string& what)
{
    WidgetJournal().push_back(widget.GetName() + " " + what);
}

#define OX_NOTE_FUNCTION(Trigger, Function, ...)                                                             \
    void Journal##Function(CWidget& widget)                                                                  \
    {                                                                                                        \
        JournalLine(widget, Trigger);                                                                        \
    }
OX_CONTROL_TRIGGERS(OX_NOTE_FUNCTION)
#undef OX_NOTE_FUNCTION

void JournalOnClick(CWidget& widget, vec2)
{
    JournalLine(widget, "OnClick");
}

void JournalOnCheckboxToggled(CWidget& widget, bool on)
{
    JournalLine(widget, on ? "OnCheckboxToggled(1)" : "OnCheckboxToggled(0)");
}

bool DeclareJournalFunctions(const std::shared_ptr<CClassTypeInfo>& type)
{
#define OX_NOTE_DECLARE(Trigger, Function, ...)                                                              \
    type->AddFunction(MakeForwardingFunctionDef("Journal" #Function, &Journal##Function, 0));
    OX_CONTROL_TRIGGERS(OX_NOTE_DECLARE)
#undef OX_NOTE_DECLARE
    type->AddFunction(MakeForwardingFunctionDef("JournalOnClick", &JournalOnClick, 0));
    type->AddFunction(MakeForwardingFunctionDef("JournalOnCheckboxToggled", &JournalOnCheckboxToggled, 0));
    return true;
}
} // namespace

void ConnectJournal(CWidget& widget)
{
    const std::shared_ptr<CRttiClass> self = widget.GetSelf();
#define OX_NOTE_CONNECT(Trigger, Function, ...)                                                              \
    if (widget.GetTypeInfoRaw()->FindTriggerDef(Trigger))                                                    \
        widget.ConnectUniqueTriggerTo(Trigger, self, "Journal" #Function, false);
    OX_CONTROL_TRIGGERS(OX_NOTE_CONNECT)
#undef OX_NOTE_CONNECT
    widget.ConnectUniqueTriggerTo("OnClick", self, "JournalOnClick", false);
    if (widget.GetTypeInfoRaw()->FindTriggerDef("OnCheckboxToggled"))
        widget.ConnectUniqueTriggerTo("OnCheckboxToggled", self, "JournalOnCheckboxToggled", false);
}

void JournalActions(const CWidget& widget, std::string_view list)
{
    JournalLine(widget, "actions " + std::string(list));
}

std::vector<std::string> TakeJournalEvents(const std::vector<std::string>& keep)
{
    std::vector<std::string> events;
    for (const std::string& line : WidgetJournal())
        for (const std::string& word : keep)
            if (line.find(word) != std::string::npos)
            {
                events.push_back(line);
                break;
            }
    WidgetJournal().clear();
    return events;
}

bool CJournalButton::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalToggleButton::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalCheckbox::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalRadioGroup::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalScrollBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalScrollArea::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalSlider::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalDragWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalToolBox::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return DeclareJournalFunctions(type);
}
bool CJournalSceneOwner::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox::test
