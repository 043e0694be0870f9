#pragma once

// The objects by which a visual-script class declares its fields and its
// script events in the script class's object tree: one
// CScriptFieldDeclaration per field, one CScriptOstraEventDeclaration per
// script event. Each appends its record to the class declaration
// (RTTI/ScriptClassDesc.h) that the visual-script system hands to the
// registry; the record takes the object's name and GUID.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ScriptClassDesc.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ox
{
class CScriptFieldDeclaration : public CHierarchyObject
{
    OX_RTTI_CLASS(CScriptFieldDeclaration, CHierarchyObject)
public:
    CScriptFieldDeclaration();

    // Appends the field's record; false (nothing appended) when the object
    // has no name or the record no type name.
    bool AppendTo(SScriptClassDesc& declaration) const;
    // The record as the properties hold it (without name and GUID).
    const SScriptFieldDecl& GetDecl() const { return m_Decl; }
    bool IsVector() const { return m_IsVector; }
    uint32_t GetAccessType() const { return m_AccessType; }

    // A bool field cannot be a vector: choosing "bool" clears "Is Vector".
    void OnPropertyChange(const CClassField& field) override;

private:
    // A property over a member of the record.
    template <class T>
    static std::shared_ptr<CClassField> RecordField(const std::string& className, const char* name,
                                                    size_t memberOffset);

    SScriptFieldDecl m_Decl;
    bool m_IsVector = false;
    uint32_t m_AccessType = 0;
};

class CScriptOstraEventDeclaration : public CHierarchyObject
{
    OX_RTTI_CLASS(CScriptOstraEventDeclaration, CHierarchyObject)
public:
    // Appends the event's record; false (nothing appended) without a name.
    bool AppendTo(SScriptClassDesc& declaration) const;
};
} // namespace ox
