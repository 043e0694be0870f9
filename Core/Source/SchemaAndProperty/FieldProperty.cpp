#include "SchemaAndProperty/FieldProperty.h"

#include "RTTI/ClassField.h"
#include "RTTI/RttiClass.h"

namespace ox
{
cFieldProperty::cFieldProperty(CRttiClass& object, const std::shared_ptr<CClassField>& field)
    : cFieldPropertyBase(object, field)
{
    // A field that cannot bind (a linked field without its target, a field
    // without a value) leaves the invalid variant, which converts to nothing.
    if (field)
    {
        field->BindVariant(&object, m_Variant);
    }
}

cFieldProperty::~cFieldProperty() = default;

template <class T> void cFieldProperty::Read(T& out) const
{
    // The variant points into the object: hold the object while reading.
    std::shared_ptr<CRttiClass> object = m_pObject.lock();
    if (object)
    {
        m_Variant.Get().Cast(out);
    }
}

template <class T> T cFieldProperty::ReadValue() const
{
    T value{};
    Read(value);
    return value;
}

template <class T> void cFieldProperty::Write(const T& value)
{
    const CVariantImpl<T> variant(&value);
    SetFromVariant(&variant);
}

bool cFieldProperty::SetFromVariant(const CVariant* variant)
{
    SLocked locked = Lock();
    if (!locked || !variant)
    {
        return false;
    }
    CRttiClass& object = *locked.m_Object;
    CClassField& field = *locked.m_Field;
    if (field.IsEqualToVariant(&object, *variant))
    {
        return true;
    }
    if (!field.SetFromVariant(&object, *variant, SetterWord(object)))
    {
        return false;
    }
    Notify(object, field);
    return true;
}

void cFieldProperty::GetValue(color& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(quaternion& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(vec3& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(vec2i& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(vec2& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(VELL_GUID& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(std::string& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(double& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(float& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(unsigned int& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(int& out) const
{
    Read(out);
}

void cFieldProperty::GetValue(bool& out) const
{
    Read(out);
}

void cFieldProperty::SetValue(const color& value)
{
    Write(value);
}

void cFieldProperty::SetValue(const quaternion& value)
{
    Write(value);
}

void cFieldProperty::SetValue(const vec3& value)
{
    Write(value);
}

void cFieldProperty::SetValue(const vec2i& value)
{
    Write(value);
}

void cFieldProperty::SetValue(const vec2& value)
{
    Write(value);
}

void cFieldProperty::SetValue(const VELL_GUID& value)
{
    Write(value);
}

void cFieldProperty::SetValue(const std::string& value)
{
    Write(value);
}

void cFieldProperty::SetValue(const char* value)
{
    if (value)
    {
        Write(std::string(value));
    }
}

void cFieldProperty::SetValue(double value)
{
    Write(value);
}

void cFieldProperty::SetValue(float value)
{
    Write(value);
}

void cFieldProperty::SetValue(unsigned int value)
{
    Write(value);
}

void cFieldProperty::SetValue(int value)
{
    Write(value);
}

void cFieldProperty::SetValue(bool value)
{
    Write(value);
}

bool cFieldProperty::SetValue(const std::shared_ptr<CVariant>& value)
{
    return SetFromVariant(value.get());
}

std::shared_ptr<CVariant> cFieldProperty::GetVariant() const
{
    std::shared_ptr<CRttiClass> object = m_pObject.lock();
    return object ? m_Variant.Get().Clone() : nullptr;
}

bool cFieldProperty::SetValueString(const std::string& text)
{
    SetValue(text);
    return true;
}

int cFieldProperty::GetInt() const
{
    return ReadValue<int>();
}

float cFieldProperty::GetFloat() const
{
    return ReadValue<float>();
}

double cFieldProperty::GetDouble() const
{
    return ReadValue<double>();
}

bool cFieldProperty::GetBool() const
{
    return ReadValue<bool>();
}

std::string cFieldProperty::GetString() const
{
    return ReadValue<std::string>();
}

VELL_GUID cFieldProperty::GetGuid() const
{
    return ReadValue<VELL_GUID>();
}

vec2 cFieldProperty::GetVec2() const
{
    return ReadValue<vec2>();
}

vec2i cFieldProperty::GetVec2i() const
{
    return ReadValue<vec2i>();
}

vec3 cFieldProperty::GetVec3() const
{
    return ReadValue<vec3>();
}

quaternion cFieldProperty::GetQuaternion() const
{
    return ReadValue<quaternion>();
}

color cFieldProperty::GetColor() const
{
    return ReadValue<color>();
}
} // namespace ox
