#include "RTTI/ClassFieldImpl.h"
#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CVersionLabel, "CVersionLabel", 0)

bool CVersionLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CVersionLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_VersionLabelPrefix, "", "Version label prefix"))
        << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_AppendBuildDate, "", "Append build date"));
    return true;
}
} // namespace ox
