#include "WidgetTestClasses.h"

#include "RTTI/FunctionTypeInfoImpl.h"
#include "Widgets/GestureTypeInfo.h"

namespace ox::test
{
OX_RTTI_IMPLEMENT(CJournalPanel, "CJournalPanel", 0)
OX_RTTI_IMPLEMENT(CJournalLabel, "CJournalLabel", 0)

std::vector<std::string>& WidgetJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

size_t WidgetJournalCount(const std::string& line)
{
    size_t count = 0;
    for (const std::string& entry : WidgetJournal())
        count += entry == line;
    return count;
}

namespace
{
#define OX_NOTED_TRIGGERS(X)                                                                                 \
    X(OnDragUpdate, SDragGestureEventInfo*)                                                                  \
    X(OnGrabEnd, SGrabGestureEventInfo*)                                                                     \
    X(OnClick, vec2)                                                                                         \
    X(OnTouchClick, )                                                                                        \
    X(OnMouseClick, )                                                                                        \
    X(OnMouseLeftClick, )                                                                                    \
    X(OnMouseRightClick, )                                                                                   \
    X(OnMouseMiddleClick, )                                                                                  \
    X(OnMouseButtonDown, )                                                                                   \
    X(OnMouseLeftButtonDown, )                                                                               \
    X(OnMouseEnter, )                                                                                        \
    X(OnAccessChanged, )                                                                                     \
    X(OnFadeOutFinished, )                                                                                   \
    X(OnFadeInFinished, )                                                                                    \
    X(OnStart, )                                                                                             \
    X(OnLoop, )                                                                                              \
    X(OnEnd, )                                                                                               \
    X(OnPause, )                                                                                             \
    X(OnResume, )                                                                                            \
    X(OnStop, )

#define OX_NOTE_FUNCTION(Name, ...)                                                                          \
    void Note##Name(CJournalPanel& panel __VA_OPT__(, __VA_ARGS__))                                          \
    {                                                                                                        \
        WidgetJournal().push_back(panel.GetName() + " " #Name);                                              \
    }
OX_NOTED_TRIGGERS(OX_NOTE_FUNCTION)
#undef OX_NOTE_FUNCTION
} // namespace

bool CJournalPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
#define OX_NOTE_DECLARE(Name, ...) type->AddFunction(MakeForwardingFunctionDef("Note" #Name, &Note##Name, 0));
    OX_NOTED_TRIGGERS(OX_NOTE_DECLARE)
#undef OX_NOTE_DECLARE
    return true;
}

void CJournalPanel::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CPanel::Initialize(hierarchy);
    const std::shared_ptr<CRttiClass> self = GetSelf();
#define OX_NOTE_CONNECT(Name, ...) ConnectUniqueTriggerTo(#Name, self, "Note" #Name, false);
    OX_NOTED_TRIGGERS(OX_NOTE_CONNECT)
#undef OX_NOTE_CONNECT
}

bool CJournalLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox::test
