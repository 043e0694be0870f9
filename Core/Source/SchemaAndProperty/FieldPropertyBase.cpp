#include "SchemaAndProperty/FieldPropertyBase.h"

#include "PropertyTexts.h"

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/Value.h"
#include "SchemaAndProperty/DropDownList.h"
#include "SchemaAndProperty/FieldProperty.h"
#include "SchemaAndProperty/VectorFieldProperty.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cfloat>
#include <numbers>

namespace ox
{
namespace
{
// Angles are stored in radians and shown in degrees.
constexpr float kRadiansToDegrees = static_cast<float>(180.0 / std::numbers::pi);
} // namespace

IProperty::~IProperty() = default;

std::shared_ptr<cFieldPropertyBase> cFieldPropertyBase::Create(CRttiClass& object,
                                                               const std::shared_ptr<CClassField>& field)
{
    if (!field)
    {
        return nullptr;
    }
    if (field->IsVector())
    {
        return std::shared_ptr<cFieldPropertyBase>(new cVectorFieldProperty(object, field));
    }
    return std::shared_ptr<cFieldPropertyBase>(new cFieldProperty(object, field));
}

cFieldPropertyBase::cFieldPropertyBase(CRttiClass& object, const std::shared_ptr<CClassField>& field)
    : m_pObject(object.GetWeakSelf()), m_pField(field)
{
}

cFieldPropertyBase::~cFieldPropertyBase() = default;

cFieldPropertyBase::SLocked cFieldPropertyBase::Lock() const
{
    return SLocked{m_pObject.lock(), m_pField.lock()};
}

uint32_t cFieldPropertyBase::SetterWord(const CRttiClass& object)
{
    return object.GetGUID().m_word;
}

void cFieldPropertyBase::Notify(CRttiClass& object, const CClassField& field)
{
    object.OnPropertyChange(field);
}

std::shared_ptr<CRttiClass> cFieldPropertyBase::GetObject() const
{
    return m_pObject.lock();
}

unsigned cFieldPropertyBase::GetPropertiesCount() const
{
    return 0;
}

std::shared_ptr<IProperty> cFieldPropertyBase::GetProperty(unsigned) const
{
    return nullptr;
}

const std::string& cFieldPropertyBase::GetName() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetName() : detail::EmptyPropertyText();
}

const std::string& cFieldPropertyBase::GetDisplayName() const
{
    SLocked locked = Lock();
    if (!locked.m_Field)
    {
        return detail::EmptyPropertyText();
    }
    if (!locked.m_Object)
    {
        return locked.m_Field->GetName();
    }
    return locked.m_Field->GetLabel(locked.m_Object.get());
}

unsigned cFieldPropertyBase::GetVariantKind() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetVariantKind() : 1;
}

const std::string& cFieldPropertyBase::GetCategory() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetCategory() : detail::EmptyPropertyText();
}

const std::string& cFieldPropertyBase::GetGroup() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetGroup() : detail::EmptyPropertyText();
}

const std::string& cFieldPropertyBase::GetObjectClassName() const
{
    std::shared_ptr<CRttiClass> object = m_pObject.lock();
    const CClassTypeInfo* type = object ? object->GetTypeInfoRaw() : nullptr;
    return type ? type->GetName() : detail::EmptyPropertyText();
}

const std::string& cFieldPropertyBase::GetDescription() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetDescription() : detail::EmptyPropertyText();
}

const std::string& cFieldPropertyBase::GetFullName() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetFullName() : detail::EmptyPropertyText();
}

// Values: the subclasses offer them.

void cFieldPropertyBase::GetValue(color&) const {}
void cFieldPropertyBase::GetValue(quaternion&) const {}
void cFieldPropertyBase::GetValue(vec3&) const {}
void cFieldPropertyBase::GetValue(vec2i&) const {}
void cFieldPropertyBase::GetValue(vec2&) const {}
void cFieldPropertyBase::GetValue(VELL_GUID&) const {}
void cFieldPropertyBase::GetValue(std::string&) const {}
void cFieldPropertyBase::GetValue(double&) const {}
void cFieldPropertyBase::GetValue(float&) const {}
void cFieldPropertyBase::GetValue(unsigned int&) const {}
void cFieldPropertyBase::GetValue(int&) const {}
void cFieldPropertyBase::GetValue(bool&) const {}
void cFieldPropertyBase::SetValue(const color&) {}
void cFieldPropertyBase::SetValue(const quaternion&) {}
void cFieldPropertyBase::SetValue(const vec3&) {}
void cFieldPropertyBase::SetValue(const vec2i&) {}
void cFieldPropertyBase::SetValue(const vec2&) {}
void cFieldPropertyBase::SetValue(const VELL_GUID&) {}
void cFieldPropertyBase::SetValue(const std::string&) {}
void cFieldPropertyBase::SetValue(const char*) {}
void cFieldPropertyBase::SetValue(double) {}
void cFieldPropertyBase::SetValue(float) {}
void cFieldPropertyBase::SetValue(unsigned int) {}
void cFieldPropertyBase::SetValue(int) {}
void cFieldPropertyBase::SetValue(bool) {}

bool cFieldPropertyBase::SetValue(const std::shared_ptr<CVariant>&)
{
    return false;
}

bool cFieldPropertyBase::GetVecElement(unsigned, VELL_GUID&) const
{
    return false;
}

bool cFieldPropertyBase::GetVecElement(unsigned, void*, unsigned) const
{
    return false;
}

bool cFieldPropertyBase::GetVecElement(unsigned, std::string&) const
{
    return false;
}

bool cFieldPropertyBase::SetVecElement(unsigned, const VELL_GUID&)
{
    return false;
}

bool cFieldPropertyBase::SetVecElement(unsigned, const void*, unsigned)
{
    return false;
}

bool cFieldPropertyBase::SetVecElement(unsigned, const std::string&)
{
    return false;
}

bool cFieldPropertyBase::InsertVecElement(unsigned, const VELL_GUID&)
{
    return false;
}

bool cFieldPropertyBase::InsertVecElement(unsigned, const void*, unsigned)
{
    return false;
}

bool cFieldPropertyBase::InsertVecElement(unsigned, const std::string&)
{
    return false;
}

bool cFieldPropertyBase::InsertEmptyVecElement(unsigned)
{
    return false;
}

bool cFieldPropertyBase::EraseVecElement(unsigned)
{
    return false;
}

bool cFieldPropertyBase::MoveForwardVecElement(unsigned)
{
    return false;
}

bool cFieldPropertyBase::MoveBackVecElement(unsigned)
{
    return false;
}

bool cFieldPropertyBase::ResizeVector(unsigned)
{
    return false;
}

bool cFieldPropertyBase::PopVecElement()
{
    return false;
}

// Descriptions of the field.

bool cFieldPropertyBase::IsFilename() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field && field->GetBasicType() == BT_STRING && (field->GetFlags() & CFF_FILENAME) != 0;
}

bool cFieldPropertyBase::IsStringKind13() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field && field->GetBasicType() == BT_STRING && (field->GetFlags() & CFF_TEXT3) != 0;
}

bool cFieldPropertyBase::IsText() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field && field->GetBasicType() == BT_STRING && (field->GetFlags() & CFF_TEXT) != 0;
}

bool cFieldPropertyBase::HasFlags(unsigned mask) const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field && (field->GetFlags() & mask) != 0;
}

bool cFieldPropertyBase::IsVector() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field && (field->GetTypeReference().m_Qualifier & TQ_VECTOR) != 0;
}

unsigned cFieldPropertyBase::GetFlags() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetFlags() : 0;
}

unsigned cFieldPropertyBase::GetBasicType() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetBasicType() : 0;
}

std::shared_ptr<CClassField> cFieldPropertyBase::GetField() const
{
    return m_pField.lock();
}

std::shared_ptr<CVariant> cFieldPropertyBase::GetVariant() const
{
    return nullptr;
}

void cFieldPropertyBase::NotifyChanged()
{
    SLocked locked = Lock();
    if (locked)
    {
        Notify(*locked.m_Object, *locked.m_Field);
    }
}

unsigned cFieldPropertyBase::GetVecSize() const
{
    return 0;
}

bool cFieldPropertyBase::SetValueString(const std::string&)
{
    return false;
}

int cFieldPropertyBase::GetInt() const
{
    return 0;
}

float cFieldPropertyBase::GetFloat() const
{
    return 0.0f;
}

double cFieldPropertyBase::GetDouble() const
{
    return 0.0;
}

bool cFieldPropertyBase::GetBool() const
{
    return false;
}

std::string cFieldPropertyBase::GetString() const
{
    return std::string();
}

VELL_GUID cFieldPropertyBase::GetGuid() const
{
    return VELL_GUID();
}

vec2 cFieldPropertyBase::GetVec2() const
{
    return vec2();
}

vec2i cFieldPropertyBase::GetVec2i() const
{
    return vec2i();
}

vec3 cFieldPropertyBase::GetVec3() const
{
    return vec3();
}

quaternion cFieldPropertyBase::GetQuaternion() const
{
    return quaternion();
}

color cFieldPropertyBase::GetColor() const
{
    return color();
}

bool cFieldPropertyBase::IsHidden() const
{
    return HasFlags(CFF_HIDDEN);
}

bool cFieldPropertyBase::HasDifferentValues() const
{
    // One object never differs from itself.
    return false;
}

bool cFieldPropertyBase::HasDropDownList() const
{
    return GetDropDownList() != nullptr;
}

std::shared_ptr<IDropDownList> cFieldPropertyBase::GetDropDownList() const
{
    return nullptr;
}

bool cFieldPropertyBase::SetValueFromDropDownList(unsigned index)
{
    std::shared_ptr<IDropDownList> list = GetDropDownList();
    if (!list || index >= list->GetCount())
    {
        return false;
    }
    SetValue(list->GetStringValue(index).c_str());
    return true;
}

unsigned char cFieldPropertyBase::GetPrecision() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? static_cast<unsigned char>(field->GetPrecision()) : 0;
}

float cFieldPropertyBase::GetStep() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetStep() : 1.0f;
}

float cFieldPropertyBase::GetMin() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetMin() : -FLT_MAX;
}

float cFieldPropertyBase::GetMax() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetMax() : FLT_MAX;
}

float cFieldPropertyBase::GetDisplayScale() const
{
    return HasFlags(CFF_ANGLE) ? kRadiansToDegrees : 1.0f;
}

const std::string& cFieldPropertyBase::GetFileFilter() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    return field ? field->GetFileFilter() : detail::EmptyPropertyText();
}

bool cFieldPropertyBase::IsDefault() const
{
    SLocked locked = Lock();
    if (!locked)
    {
        return false;
    }
    const CClassTypeInfo* type = locked.m_Object->GetTypeInfoRaw();
    const CRttiClass* defaults = type ? type->GetDefaultObject() : nullptr;
    return defaults && locked.m_Field->IsValueEqual(locked.m_Object.get(), defaults);
}

const std::string& cFieldPropertyBase::GetExtraText() const
{
    SLocked locked = Lock();
    return locked ? locked.m_Field->GetExtraText() : detail::EmptyPropertyText();
}

void cFieldPropertyBase::GetValueKeys(std::vector<std::string>&) const {}

bool cFieldPropertyBase::CanReferenceClass(const std::shared_ptr<const CClassTypeInfo>& type) const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    if (!field || field->GetBasicType() != BT_OBJECT_REFERENCE)
    {
        return false;
    }
    std::shared_ptr<CTypeInfo> referenced = field->GetTypeInfo();
    OX_ASSERT(!!referenced);
    return referenced && type && type->IsType(referenced.get());
}

std::shared_ptr<const CClassTypeInfo> cFieldPropertyBase::GetReferencedClass() const
{
    std::shared_ptr<CClassField> field = m_pField.lock();
    if (!field || field->GetBasicType() != BT_OBJECT_REFERENCE)
    {
        return nullptr;
    }
    std::shared_ptr<CTypeInfo> referenced = field->GetTypeInfo();
    if (!referenced || !referenced->IsClass())
    {
        return nullptr;
    }
    return std::static_pointer_cast<const CClassTypeInfo>(referenced);
}

std::shared_ptr<IValue> cFieldPropertyBase::GetValueForKey(const std::string&) const
{
    return nullptr;
}

std::shared_ptr<IValue> cFieldPropertyBase::GetSourceValueForKey(const std::string&) const
{
    return nullptr;
}

bool cFieldPropertyBase::GetValueString(std::string& out) const
{
    SLocked locked = Lock();
    return locked && locked.m_Field->ToString(locked.m_Object.get(), out);
}

bool cFieldPropertyBase::IsValid() const
{
    return m_pObject.lock() != nullptr;
}

bool cFieldPropertyBase::IsEqualTo(const std::shared_ptr<IProperty>& other) const
{
    SLocked locked = Lock();
    if (!locked || !other)
    {
        return false;
    }
    const cFieldPropertyBase* otherField = other->AsFieldProperty();
    if (!otherField)
    {
        return false;
    }
    SLocked otherLocked = otherField->Lock();
    if (!otherLocked)
    {
        return false;
    }
    return locked.m_Field->IsEqualTo(locked.m_Object.get(), *otherLocked.m_Field, otherLocked.m_Object.get());
}

void cFieldPropertyBase::RemapReferences(const std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>& map)
{
    SLocked locked = Lock();
    if (locked)
    {
        locked.m_Field->RemapReferences(locked.m_Object.get(), map);
    }
}

bool cFieldPropertyBase::CopyFrom(cFieldPropertyBase& other, bool notify)
{
    SLocked locked = Lock();
    SLocked source = other.Lock();
    if (!locked || !source)
    {
        return false;
    }
    std::string text;
    if (!source.m_Field->ToString(source.m_Object.get(), text))
    {
        return false;
    }
    if (!locked.m_Field->FromString(locked.m_Object.get(), text, 0))
    {
        return false;
    }
    // Keyed values (the unkeyed one included) travel as text as well; a
    // vector gives its first element to a single value.
    std::vector<std::string> keys;
    other.GetValueKeys(keys);
    if (std::find(keys.begin(), keys.end(), std::string()) == keys.end())
    {
        keys.emplace_back();
    }
    const bool firstElementOnly = !IsVector() && other.IsVector();
    for (const std::string& key : keys)
    {
        std::shared_ptr<IValue> from = other.GetSourceValueForKey(key);
        std::shared_ptr<IValue> to = GetValueForKey(key);
        if (!from || !to)
        {
            continue;
        }
        std::string value;
        if (firstElementOnly)
        {
            if (other.GetVecSize() == 0 || !from->GetElementString(0, value))
                continue;
        }
        else if (!from->ToString(value))
        {
            continue;
        }
        to->FromString(value);
    }
    if (notify)
    {
        Notify(*locked.m_Object, *locked.m_Field);
    }
    return true;
}
} // namespace ox
