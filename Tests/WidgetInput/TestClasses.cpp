#include "WidgetInputTestSupport.h"

#include "RTTI/FunctionTypeInfoImpl.h"
#include "Widgets/GestureTypeInfo.h"

namespace ox::test
{
OX_RTTI_IMPLEMENT(CJournalWidget, "CJournalWidget", 0)
OX_RTTI_IMPLEMENT(CJournalListener, "CJournalListener", 0)

namespace
{
// The triggers the journal notes, each with a function "Note" + its name.
#define OX_JOURNAL_TRIGGERS(X)                                                                               \
    X(OnDragStart, SDragGestureEventInfo*)                                                                   \
    X(OnDragUpdate, SDragGestureEventInfo*)                                                                  \
    X(OnDragEnd, SDragGestureEventInfo*)                                                                     \
    X(OnDragCancel, SDragGestureEventInfo*)                                                                  \
    X(OnGrabStart, SGrabGestureEventInfo*)                                                                   \
    X(OnGrabUpdate, SGrabGestureEventInfo*)                                                                  \
    X(OnGrabEnd, SGrabGestureEventInfo*)                                                                     \
    X(OnGrabCancel, SGrabGestureEventInfo*)                                                                  \
    X(OnClick, vec2)                                                                                         \
    X(OnTouchClick, )                                                                                        \
    X(OnMouseClick, )                                                                                        \
    X(OnMouseLeftClick, )                                                                                    \
    X(OnMouseRightClick, )                                                                                   \
    X(OnMouseMiddleClick, )

#define OX_JOURNAL_NOTE(Name, ...)                                                                           \
    void Note##Name(CJournalWidget& widget __VA_OPT__(, __VA_ARGS__))                                        \
    {                                                                                                        \
        Note(widget.GetName() + " " #Name);                                                                  \
    }
OX_JOURNAL_TRIGGERS(OX_JOURNAL_NOTE)
#undef OX_JOURNAL_NOTE
} // namespace

bool CJournalWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
#define OX_JOURNAL_DECLARE(Name, ...)                                                                        \
    type->AddFunction(MakeForwardingFunctionDef("Note" #Name, &Note##Name, 0));
    OX_JOURNAL_TRIGGERS(OX_JOURNAL_DECLARE)
#undef OX_JOURNAL_DECLARE
    return true;
}

void CJournalWidget::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    const std::shared_ptr<CRttiClass> self = GetSelf();
#define OX_JOURNAL_CONNECT(Name, ...) ConnectUniqueTriggerTo(#Name, self, "Note" #Name, false);
    OX_JOURNAL_TRIGGERS(OX_JOURNAL_CONNECT)
#undef OX_JOURNAL_CONNECT
}

bool CJournalListener::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox::test
