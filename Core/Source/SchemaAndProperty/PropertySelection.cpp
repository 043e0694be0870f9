#include "SchemaAndProperty/PropertySelection.h"

#include "PropertyTexts.h"

#include "RTTI/ClassField.h"
#include "RTTI/RttiClass.h"
#include "RTTI/Variant.h"
#include "SchemaAndProperty/DropDownList.h"
#include "SchemaAndProperty/FieldPropertyBase.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cfloat>

namespace ox
{
CPropertySelection::CPropertySelection(const std::shared_ptr<IProperty>& first)
{
    if (first)
    {
        m_Properties.push_back(first);
        m_pField = first->GetField();
    }
}

CPropertySelection::~CPropertySelection() = default;

void CPropertySelection::AddProperty(const std::shared_ptr<IProperty>& property)
{
    if (property)
    {
        m_Properties.push_back(property);
    }
}

void CPropertySelection::RemovePropertiesOf(const CRttiClass& object)
{
    std::erase_if(m_Properties, [&](const std::shared_ptr<IProperty>& property)
                  { return property->GetObject().get() == &object; });
}

template <class F> void CPropertySelection::ForEach(F&& apply)
{
    // A copy: a notified object may change the selection.
    const std::vector<std::shared_ptr<IProperty>> properties = m_Properties;
    for (const std::shared_ptr<IProperty>& property : properties)
    {
        apply(*property);
    }
}

// --- The selection itself ---------------------------------------------------------

std::shared_ptr<CRttiClass> CPropertySelection::GetObject() const
{
    return nullptr;
}

unsigned CPropertySelection::GetPropertiesCount() const
{
    return static_cast<unsigned>(m_Properties.size());
}

std::shared_ptr<IProperty> CPropertySelection::GetProperty(unsigned index) const
{
    return index < m_Properties.size() ? m_Properties[index] : nullptr;
}

// --- Answered by the first property ---------------------------------------------------

const std::string& CPropertySelection::GetName() const
{
    return First() ? First()->GetName() : detail::EmptyPropertyText();
}

const std::string& CPropertySelection::GetDisplayName() const
{
    return First() ? First()->GetDisplayName() : detail::EmptyPropertyText();
}

unsigned CPropertySelection::GetVariantKind() const
{
    return First() ? First()->GetVariantKind() : 1;
}

const std::string& CPropertySelection::GetCategory() const
{
    return First() ? First()->GetCategory() : detail::EmptyPropertyText();
}

const std::string& CPropertySelection::GetGroup() const
{
    return First() ? First()->GetGroup() : detail::EmptyPropertyText();
}

const std::string& CPropertySelection::GetObjectClassName() const
{
    return First() ? First()->GetObjectClassName() : detail::EmptyPropertyText();
}

const std::string& CPropertySelection::GetDescription() const
{
    return First() ? First()->GetDescription() : detail::EmptyPropertyText();
}

const std::string& CPropertySelection::GetFullName() const
{
    return First() ? First()->GetFullName() : detail::EmptyPropertyText();
}

#define OX_SELECTION_GET_VALUE(T)                                                                            \
    void CPropertySelection::GetValue(T& out) const                                                          \
    {                                                                                                        \
        if (First())                                                                                         \
            First()->GetValue(out);                                                                          \
    }
OX_SELECTION_GET_VALUE(color)
OX_SELECTION_GET_VALUE(quaternion)
OX_SELECTION_GET_VALUE(vec3)
OX_SELECTION_GET_VALUE(vec2i)
OX_SELECTION_GET_VALUE(vec2)
OX_SELECTION_GET_VALUE(VELL_GUID)
OX_SELECTION_GET_VALUE(std::string)
OX_SELECTION_GET_VALUE(double)
OX_SELECTION_GET_VALUE(float)
OX_SELECTION_GET_VALUE(unsigned int)
OX_SELECTION_GET_VALUE(int)
OX_SELECTION_GET_VALUE(bool)
#undef OX_SELECTION_GET_VALUE

bool CPropertySelection::SetValue(const std::shared_ptr<CVariant>& value)
{
    return First() && First()->SetValue(value);
}

bool CPropertySelection::GetVecElement(unsigned, VELL_GUID&) const
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::GetVecElement(unsigned, void*, unsigned) const
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::GetVecElement(unsigned index, std::string& out) const
{
    return First() && First()->GetVecElement(index, out);
}

bool CPropertySelection::SetVecElement(unsigned, const VELL_GUID&)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::SetVecElement(unsigned, const void*, unsigned)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::SetVecElement(unsigned index, const std::string& text)
{
    return First() && First()->SetVecElement(index, text);
}

bool CPropertySelection::InsertVecElement(unsigned, const VELL_GUID&)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::InsertVecElement(unsigned, const void*, unsigned)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::InsertEmptyVecElement(unsigned)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::EraseVecElement(unsigned)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::MoveForwardVecElement(unsigned)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::MoveBackVecElement(unsigned)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::ResizeVector(unsigned)
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::PopVecElement()
{
    OX_ASSERT(false && "not implemented");
    return false;
}

bool CPropertySelection::IsFilename() const
{
    return First() && First()->IsFilename();
}

bool CPropertySelection::IsStringKind13() const
{
    return First() && First()->IsStringKind13();
}

bool CPropertySelection::IsText() const
{
    return First() && First()->IsText();
}

bool CPropertySelection::HasFlags(unsigned mask) const
{
    return First() && First()->HasFlags(mask);
}

bool CPropertySelection::IsVector() const
{
    return First() && First()->IsVector();
}

unsigned CPropertySelection::GetFlags() const
{
    return First() ? First()->GetFlags() : 0;
}

unsigned CPropertySelection::GetBasicType() const
{
    return First() ? First()->GetBasicType() : 0;
}

std::shared_ptr<CClassField> CPropertySelection::GetField() const
{
    return First() ? First()->GetField() : nullptr;
}

std::shared_ptr<CVariant> CPropertySelection::GetVariant() const
{
    return First() ? First()->GetVariant() : nullptr;
}

unsigned CPropertySelection::GetVecSize() const
{
    // An empty selection has no elements.
    return First() ? First()->GetVecSize() : 0;
}

int CPropertySelection::GetInt() const
{
    return First() ? First()->GetInt() : 0;
}

float CPropertySelection::GetFloat() const
{
    return First() ? First()->GetFloat() : 0.0f;
}

double CPropertySelection::GetDouble() const
{
    return First() ? First()->GetDouble() : 0.0;
}

bool CPropertySelection::GetBool() const
{
    return First() && First()->GetBool();
}

std::string CPropertySelection::GetString() const
{
    return First() ? First()->GetString() : std::string();
}

VELL_GUID CPropertySelection::GetGuid() const
{
    return First() ? First()->GetGuid() : VELL_GUID();
}

vec2 CPropertySelection::GetVec2() const
{
    return First() ? First()->GetVec2() : vec2();
}

vec2i CPropertySelection::GetVec2i() const
{
    return First() ? First()->GetVec2i() : vec2i();
}

vec3 CPropertySelection::GetVec3() const
{
    return First() ? First()->GetVec3() : vec3();
}

quaternion CPropertySelection::GetQuaternion() const
{
    return First() ? First()->GetQuaternion() : quaternion();
}

color CPropertySelection::GetColor() const
{
    return First() ? First()->GetColor() : color();
}

bool CPropertySelection::IsHidden() const
{
    return First() && First()->IsHidden();
}

std::shared_ptr<IDropDownList> CPropertySelection::GetDropDownList() const
{
    return First() ? First()->GetDropDownList() : nullptr;
}

unsigned char CPropertySelection::GetPrecision() const
{
    return First() ? First()->GetPrecision() : 2;
}

float CPropertySelection::GetStep() const
{
    return First() ? First()->GetStep() : 0.1f;
}

float CPropertySelection::GetMin() const
{
    return First() ? First()->GetMin() : -FLT_MAX;
}

float CPropertySelection::GetMax() const
{
    return First() ? First()->GetMax() : FLT_MAX;
}

float CPropertySelection::GetDisplayScale() const
{
    return First() ? First()->GetDisplayScale() : 1.0f;
}

const std::string& CPropertySelection::GetFileFilter() const
{
    return First() ? First()->GetFileFilter() : detail::EmptyPropertyText();
}

const std::string& CPropertySelection::GetExtraText() const
{
    return First() ? First()->GetExtraText() : detail::EmptyPropertyText();
}

void CPropertySelection::GetValueKeys(std::vector<std::string>& keys) const
{
    if (First())
    {
        First()->GetValueKeys(keys);
    }
}

bool CPropertySelection::CanReferenceClass(const std::shared_ptr<const CClassTypeInfo>& type) const
{
    return First() && First()->CanReferenceClass(type);
}

std::shared_ptr<const CClassTypeInfo> CPropertySelection::GetReferencedClass() const
{
    return First() ? First()->GetReferencedClass() : nullptr;
}

// --- Applied to every property ---------------------------------------------------------

#define OX_SELECTION_SET_VALUE(Argument)                                                                     \
    void CPropertySelection::SetValue(Argument value)                                                        \
    {                                                                                                        \
        ForEach([&](IProperty& property) { property.SetValue(value); });                                     \
    }
OX_SELECTION_SET_VALUE(const color&)
OX_SELECTION_SET_VALUE(const quaternion&)
OX_SELECTION_SET_VALUE(const vec3&)
OX_SELECTION_SET_VALUE(const vec2i&)
OX_SELECTION_SET_VALUE(const vec2&)
OX_SELECTION_SET_VALUE(const VELL_GUID&)
OX_SELECTION_SET_VALUE(const std::string&)
OX_SELECTION_SET_VALUE(double)
OX_SELECTION_SET_VALUE(float)
OX_SELECTION_SET_VALUE(unsigned int)
OX_SELECTION_SET_VALUE(int)
OX_SELECTION_SET_VALUE(bool)
#undef OX_SELECTION_SET_VALUE

void CPropertySelection::SetValue(const char* value)
{
    if (value)
    {
        SetValue(std::string(value));
    }
}

void CPropertySelection::NotifyChanged()
{
    ForEach([](IProperty& property) { property.NotifyChanged(); });
}

bool CPropertySelection::SetValueString(const std::string& text)
{
    ForEach([&](IProperty& property) { property.SetValueString(text); });
    return true;
}

bool CPropertySelection::SetValueFromDropDownList(unsigned index)
{
    bool accepted = true;
    ForEach([&](IProperty& property) { accepted = property.SetValueFromDropDownList(index) && accepted; });
    return accepted;
}

// --- Merged over the properties ----------------------------------------------------------

bool CPropertySelection::HasDifferentValues() const
{
    if (m_Properties.size() < 2)
    {
        return false;
    }
    const cFieldPropertyBase* first = m_Properties.front()->AsFieldProperty();
    for (size_t i = 1; i < m_Properties.size(); ++i)
    {
        if (!first || !first->IsEqualTo(m_Properties[i]))
            return true;
    }
    return false;
}

bool CPropertySelection::HasDropDownList() const
{
    return std::any_of(m_Properties.begin(), m_Properties.end(),
                       [](const std::shared_ptr<IProperty>& property)
                       { return property->HasDropDownList(); });
}

bool CPropertySelection::IsDefault() const
{
    return std::all_of(m_Properties.begin(), m_Properties.end(),
                       [](const std::shared_ptr<IProperty>& property) { return property->IsDefault(); });
}
} // namespace ox
