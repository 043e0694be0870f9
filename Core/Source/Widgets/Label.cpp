#include "Widgets/Label.h"

#include "RTTI/ClassFieldImpl.h"

#include <cstddef>

namespace ox
{
OX_RTTI_IMPLEMENT(CLabel, "CLabel", 0)

bool CLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_Caption, "", "Caption")) << FieldFlags{CFF_TEXT};
    type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(
        MakeFieldKey(type->GetName(), "", "Translate text"), offsetof(C, m_BoolFields), TranslateTextFlag))
        << FieldFlags{CFF_HIDDEN};
    type->AddField(OX_RTTI_FIELD(type, C, m_NextLabel, "", "Next label"));
    return true;
}

CLabel::CLabel() = default;
CLabel::~CLabel() = default;

std::shared_ptr<CBaseLabel> CLabel::GetNextLabel() const
{
    return m_NextLabel.lock();
}

void CLabel::SetNextLabel(const std::shared_ptr<CLabel>& label)
{
    m_NextLabel = reference_ptr<CLabel>(label);
    InvalidateLayout();
}

bool CLabel::CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter)
{
    const bool toItself = m_NextLabel.lock().get() == this;
    if (toItself && reporter)
        reporter->Report("Bad property usage",
                         "The property Next label cannot be set to itself! Reported in label " +
                             GetNameAbsolute(),
                         0, GetGUID());
    const bool result = CBaseLabel::CheckTriggerConnections(reporter);
    return result && !toItself;
}

void CLabel::OnPropertyChange(const CClassField& field)
{
    ReactToCaptionChange(field);
}
} // namespace ox
