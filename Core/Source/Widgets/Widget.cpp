#include "Widgets/Widget.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CWidget, "CWidget", 0)

bool CWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

CWidget::CWidget()
{
    m_StateFlags |= OSF_WIDGET;
}
} // namespace ox
