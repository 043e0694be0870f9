#include "WidgetInputTestSupport.h"

namespace ox::test
{
OX_RTTI_IMPLEMENT(CJournalWidget, "CJournalWidget", 0)
OX_RTTI_IMPLEMENT(CJournalListener, "CJournalListener", 0)

bool CJournalWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CJournalListener::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox::test
