#include "SchemaAndProperty/VectorFieldProperty.h"

#include "RTTI/ClassField.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TypeInfo.h"

#include <utility>

namespace ox
{
namespace
{
// Vectors of object references hold reference_ptr<C>, which adds no data to
// base_reference_ptr: a base_reference_ptr stands for an element of any of them.
base_reference_ptr MakeReference(const VELL_GUID& id)
{
    base_reference_ptr reference;
    reference.SetGuid(id);
    return reference;
}
} // namespace

cVectorFieldProperty::cVectorFieldProperty(CRttiClass& object, const std::shared_ptr<CClassField>& field)
    : cFieldPropertyBase(object, field)
{
}

cVectorFieldProperty::~cVectorFieldProperty() = default;

template <class F> bool cVectorFieldProperty::Change(F&& change)
{
    SLocked locked = Lock();
    if (!locked)
    {
        return false;
    }
    CRttiClass& object = *locked.m_Object;
    CClassField& field = *locked.m_Field;
    if (!std::forward<F>(change)(field, &object, SetterWord(object)))
    {
        return false;
    }
    Notify(object, field);
    return true;
}

bool cVectorFieldProperty::GetVecElement(unsigned index, VELL_GUID& out) const
{
    SLocked locked = Lock();
    if (!locked || locked.m_Field->GetBasicType() != BT_OBJECT_REFERENCE)
    {
        return false;
    }
    base_reference_ptr reference;
    if (!locked.m_Field->GetElement(locked.m_Object.get(), index, &reference))
    {
        return false;
    }
    out = reference.GetGuid();
    return true;
}

bool cVectorFieldProperty::GetVecElement(unsigned index, void* out, unsigned basicType) const
{
    SLocked locked = Lock();
    if (!locked || locked.m_Field->GetBasicType() != basicType)
    {
        return false;
    }
    return locked.m_Field->GetElement(locked.m_Object.get(), index, out);
}

bool cVectorFieldProperty::GetVecElement(unsigned index, std::string& out) const
{
    SLocked locked = Lock();
    return locked && locked.m_Field->GetElementString(locked.m_Object.get(), index, out);
}

bool cVectorFieldProperty::SetVecElement(unsigned index, const VELL_GUID& id)
{
    if (GetBasicType() != BT_OBJECT_REFERENCE)
    {
        return false;
    }
    const base_reference_ptr reference = MakeReference(id);
    return Change([&](CClassField& field, CRttiClass* object, uint32_t word)
                  { return field.SetElement(object, index, &reference, word); });
}

bool cVectorFieldProperty::SetVecElement(unsigned index, const void* value, unsigned basicType)
{
    if (GetBasicType() != basicType)
    {
        return false;
    }
    return Change([&](CClassField& field, CRttiClass* object, uint32_t word)
                  { return field.SetElement(object, index, value, word); });
}

bool cVectorFieldProperty::SetVecElement(unsigned index, const std::string& text)
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t word)
                  { return field.SetElementString(object, index, text, word); });
}

bool cVectorFieldProperty::InsertVecElement(unsigned index, const VELL_GUID& id)
{
    if (GetBasicType() != BT_OBJECT_REFERENCE)
    {
        return false;
    }
    const base_reference_ptr reference = MakeReference(id);
    return Change([&](CClassField& field, CRttiClass* object, uint32_t word)
                  { return field.Insert(object, index, &reference, word); });
}

bool cVectorFieldProperty::InsertVecElement(unsigned index, const void* value, unsigned basicType)
{
    if (GetBasicType() != basicType)
    {
        return false;
    }
    return Change([&](CClassField& field, CRttiClass* object, uint32_t word)
                  { return field.Insert(object, index, value, word); });
}

bool cVectorFieldProperty::InsertVecElement(unsigned index, const std::string& text)
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t word)
                  { return field.InsertString(object, index, text, word); });
}

bool cVectorFieldProperty::InsertEmptyVecElement(unsigned index)
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t)
                  { return field.InsertEmpty(object, index); });
}

bool cVectorFieldProperty::EraseVecElement(unsigned index)
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t)
                  { return field.Erase(object, index); });
}

bool cVectorFieldProperty::MoveForwardVecElement(unsigned index)
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t)
                  { return field.MoveForward(object, index); });
}

bool cVectorFieldProperty::MoveBackVecElement(unsigned index)
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t)
                  { return field.MoveBack(object, index); });
}

bool cVectorFieldProperty::ResizeVector(unsigned count)
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t)
                  { return field.Resize(object, count); });
}

bool cVectorFieldProperty::PopVecElement()
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t) { return field.PopBack(object); });
}

unsigned cVectorFieldProperty::GetVecSize() const
{
    SLocked locked = Lock();
    return locked ? locked.m_Field->GetElementCount(locked.m_Object.get()) : 0;
}

bool cVectorFieldProperty::SetValueString(const std::string& text)
{
    return Change([&](CClassField& field, CRttiClass* object, uint32_t word)
                  { return field.FromString(object, text, word); });
}

std::string cVectorFieldProperty::GetString() const
{
    std::string text;
    GetValueString(text);
    return text;
}
} // namespace ox
