// The property views that every reflected object hands out for its fields.

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "SchemaAndProperty/FieldPropertyBase.h"
#include "Utilities/Log.h"

namespace ox
{
std::shared_ptr<IProperty> CRttiClass::GetProperty(size_t index)
{
    return GetProperty(GetPropertyField(index));
}

uint32_t CRttiClass::GetPropertyType(size_t index) const
{
    std::shared_ptr<CClassField> field = GetPropertyField(index);
    return field ? field->GetVariantKind() : 0;
}

IProperty* CRttiClass::GetPropertyRaw(size_t)
{
    // Only the editor keeps a view per field inside the object; a game build
    // hands out views through GetProperty.
    OX_ASSERT(false && "GetPropertyRaw can be used only in editor mode!");
    return nullptr;
}

std::shared_ptr<IProperty> CRttiClass::GetProperty(std::string_view group, std::string_view name)
{
    return GetProperty(FindPropertyField(group, name));
}

std::shared_ptr<IProperty> CRttiClass::GetProperty(const std::shared_ptr<CClassField>& field)
{
    if (!field)
    {
        return nullptr;
    }
    // A field addresses its value by offset inside objects of its class: over
    // an object of another class the property would read and write foreign
    // memory, so none is made.
    std::shared_ptr<CClassTypeInfo> scope = field->GetScopeClass();
    if (!scope || !IsType(scope.get()))
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__,
                          "GetTypeInfoRaw()->IsType( pField->GetScopeClass() )");
        return nullptr;
    }
    return cFieldPropertyBase::Create(*this, field);
}

void CRttiClass::OnPropertyChange(const CClassField&) {}
} // namespace ox
