#include "HierarchyAndObjects/ScriptDeclarations.h"

#include "RTTI/ClassFieldImpl.h"

#include <cstddef>

namespace ox
{
OX_RTTI_IMPLEMENT(CScriptFieldDeclaration, "CScriptFieldDeclaration", 8)
OX_RTTI_IMPLEMENT(CScriptOstraEventDeclaration, "CScriptOstraEventDeclaration", 8)

namespace
{
// The editable flag bits of the declared field's flags word.
struct SFlagProperty
{
    const char* m_Name;
    uint32_t m_Mask;
};
constexpr SFlagProperty kFieldFlags[] = {
    {"Hidden", CFF_HIDDEN},
    {"Angle", CFF_ANGLE},
    {"Filename", CFF_FILENAME},
    {"Text", CFF_TEXT},
    {"Default Component", CFF_DEFAULT_COMPONENT},
    {"Disable Serialize", CFF_DISABLE_SERIALIZE},
    {"Is Wrapped", CFF_WRAPPED},
    {"Blueprint Read Only", CFF_SCRIPT_READ_ONLY},
};

} // namespace

template <class T>
std::shared_ptr<CClassField> CScriptFieldDeclaration::RecordField(const std::string& className,
                                                                  const char* name, size_t memberOffset)
{
    const size_t offset = offsetof(CScriptFieldDeclaration, m_Decl) + memberOffset;
    return rtti::MakeMemberField<T>(MakeFieldKey(className, "", name), offset);
}

bool CScriptFieldDeclaration::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScriptFieldDeclaration;
    const std::string& name = type->GetName();
    type->AddField(RecordField<std::string>(name, "Group", offsetof(SScriptFieldDecl, m_Group)));
    type->AddField(RecordField<std::string>(name, "Description", offsetof(SScriptFieldDecl, m_Description)));
    type->AddField(RecordField<std::string>(name, "Type", offsetof(SScriptFieldDecl, m_TypeName)));
    type->AddField(
        RecordField<std::string>(name, "Default Value", offsetof(SScriptFieldDecl, m_DefaultValue)));
    type->AddField(OX_RTTI_FIELD(type, C, m_IsVector, "", "Is Vector"));
    // The record keeps the precision unsigned; the editor shows it signed.
    type->AddField(RecordField<int>(name, "Precision", offsetof(SScriptFieldDecl, m_Precision)));
    type->AddField(RecordField<float>(name, "Step", offsetof(SScriptFieldDecl, m_Step)));
    type->AddField(OX_RTTI_FIELD(type, C, m_AccessType, "", "Access Type"));
    type->AddField(RecordField<unsigned int>(name, "Flags", offsetof(SScriptFieldDecl, m_FieldFlags)));
    const auto flags = static_cast<uint16_t>(offsetof(C, m_Decl) + offsetof(SScriptFieldDecl, m_FieldFlags));
    for (const SFlagProperty& flag : kFieldFlags)
    {
        type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(
            MakeFieldKey(name, "Field Flags", flag.m_Name), flags, flag.m_Mask));
    }
    return true;
}

bool CScriptOstraEventDeclaration::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

CScriptFieldDeclaration::CScriptFieldDeclaration() = default;

bool CScriptFieldDeclaration::AppendTo(SScriptClassDesc& declaration) const
{
    if (GetName().empty() || m_Decl.m_TypeName.empty())
    {
        return false;
    }
    SScriptFieldDecl record = m_Decl;
    record.m_Name = GetName();
    record.m_GUID = GetGUID().GetInternalGUID();
    record.m_DeclFlags = m_IsVector ? uint32_t(SFD_VECTOR) : 0u;
    declaration.m_Fields.push_back(std::move(record));
    return true;
}

void CScriptFieldDeclaration::OnPropertyChange(const CClassField& field)
{
    if (field.GetGroup().empty() && field.GetName() == "Type" && m_Decl.m_TypeName == "bool")
    {
        m_IsVector = false;
    }
    CHierarchyObject::OnPropertyChange(field);
}

bool CScriptOstraEventDeclaration::AppendTo(SScriptClassDesc& declaration) const
{
    if (GetName().empty())
    {
        return false;
    }
    SScriptEventDecl record;
    record.m_GUID = GetGUID().GetInternalGUID();
    record.m_Name = GetName();
    declaration.m_Events.push_back(std::move(record));
    return true;
}
} // namespace ox
