#pragma once

// Properties: the editor-side view of one reflected field. An editing tool
// never touches a field directly: it reads, writes, compares and describes the
// field through an IProperty. Field properties (FieldPropertyBase.h) show one
// field of one object; a property selection (PropertySelection.h) shows one
// field across several selected objects.
//
// Operations that a kind of property does not offer do nothing and answer
// false, 0 or an empty result.

#include "Utilities/MathTypes.h"
#include "Utilities/VellGuid.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CClassField;
class CClassTypeInfo;
class CRttiClass;
class CVariant;
class IDropDownList;
class cFieldPropertyBase;

class IProperty
{
public:
    virtual ~IProperty();

    // The object whose field is shown; empty once it is gone, and for a
    // property that stands for several objects.
    virtual std::shared_ptr<CRttiClass> GetObject() const = 0;
    // The properties a selection holds (none for a field property).
    virtual unsigned GetPropertiesCount() const = 0;
    virtual std::shared_ptr<IProperty> GetProperty(unsigned index) const = 0;

    // Descriptions of the field.
    virtual const std::string& GetName() const = 0;
    // The label shown for the field, which a field may compute per object.
    virtual const std::string& GetDisplayName() const = 0;
    virtual unsigned GetVariantKind() const = 0;
    virtual const std::string& GetCategory() const = 0;
    virtual const std::string& GetGroup() const = 0;
    virtual const std::string& GetObjectClassName() const = 0;
    virtual const std::string& GetDescription() const = 0;
    // "Group.Name", or the name alone.
    virtual const std::string& GetFullName() const = 0;

    // Typed reads; out stays unchanged when the value does not convert to its
    // type or the object is gone.
    virtual void GetValue(color& out) const = 0;
    virtual void GetValue(quaternion& out) const = 0;
    virtual void GetValue(vec3& out) const = 0;
    virtual void GetValue(vec2i& out) const = 0;
    virtual void GetValue(vec2& out) const = 0;
    virtual void GetValue(VELL_GUID& out) const = 0;
    virtual void GetValue(std::string& out) const = 0;
    virtual void GetValue(double& out) const = 0;
    virtual void GetValue(float& out) const = 0;
    virtual void GetValue(unsigned int& out) const = 0;
    virtual void GetValue(int& out) const = 0;
    virtual void GetValue(bool& out) const = 0;

    // Typed writes, as edits: a value equal to the stored one (in the field's
    // own type) writes nothing and notifies nobody; a value that does not
    // convert to the field's type writes nothing.
    virtual void SetValue(const color& value) = 0;
    virtual void SetValue(const quaternion& value) = 0;
    virtual void SetValue(const vec3& value) = 0;
    virtual void SetValue(const vec2i& value) = 0;
    virtual void SetValue(const vec2& value) = 0;
    virtual void SetValue(const VELL_GUID& value) = 0;
    virtual void SetValue(const std::string& value) = 0;
    virtual void SetValue(const char* value) = 0;
    virtual void SetValue(double value) = 0;
    virtual void SetValue(float value) = 0;
    virtual void SetValue(unsigned int value) = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetValue(bool value) = 0;
    virtual bool SetValue(const std::shared_ptr<CVariant>& value) = 0;

    // Elements of vector fields. The GUID forms work on vectors of object
    // references only, the raw forms only when basicType is the field's.
    virtual bool GetVecElement(unsigned index, VELL_GUID& out) const = 0;
    virtual bool GetVecElement(unsigned index, void* out, unsigned basicType) const = 0;
    virtual bool GetVecElement(unsigned index, std::string& out) const = 0;
    virtual bool SetVecElement(unsigned index, const VELL_GUID& id) = 0;
    virtual bool SetVecElement(unsigned index, const void* value, unsigned basicType) = 0;
    virtual bool SetVecElement(unsigned index, const std::string& text) = 0;
    // Inserts before index; an index equal to the count appends.
    virtual bool InsertVecElement(unsigned index, const VELL_GUID& id) = 0;
    virtual bool InsertVecElement(unsigned index, const void* value, unsigned basicType) = 0;
    virtual bool InsertEmptyVecElement(unsigned index) = 0;
    virtual bool EraseVecElement(unsigned index) = 0;
    // Swaps the element with the next one.
    virtual bool MoveForwardVecElement(unsigned index) = 0;
    // Swaps the element with the previous one.
    virtual bool MoveBackVecElement(unsigned index) = 0;
    virtual bool ResizeVector(unsigned count) = 0;
    virtual bool PopVecElement() = 0;

    // String kinds (declaration flags 0x4, 0x10 and 0x8 of a string field).
    virtual bool IsFilename() const = 0;
    virtual bool IsStringKind13() const = 0;
    virtual bool IsText() const = 0;
    // The field's declaration flags have any bit of the mask.
    virtual bool HasFlags(unsigned mask) const = 0;
    virtual bool IsVector() const = 0;
    virtual unsigned GetFlags() const = 0;
    virtual unsigned GetBasicType() const = 0;
    virtual std::shared_ptr<CClassField> GetField() const = 0;
    // An owning copy of the current value.
    virtual std::shared_ptr<CVariant> GetVariant() const = 0;
    // Tells the object that the field changed (CRttiClass::OnPropertyChange).
    virtual void NotifyChanged() = 0;
    virtual unsigned GetVecSize() const = 0;
    virtual bool SetValueString(const std::string& text) = 0;

    // Typed reads by value: a value that does not convert reads as zero.
    virtual int GetInt() const = 0;
    virtual float GetFloat() const = 0;
    virtual double GetDouble() const = 0;
    virtual bool GetBool() const = 0;
    virtual std::string GetString() const = 0;
    virtual VELL_GUID GetGuid() const = 0;
    virtual vec2 GetVec2() const = 0;
    virtual vec2i GetVec2i() const = 0;
    virtual vec3 GetVec3() const = 0;
    virtual quaternion GetQuaternion() const = 0;
    virtual color GetColor() const = 0;

    virtual bool IsHidden() const = 0;
    // For a selection: whether the selected objects hold different values.
    virtual bool HasDifferentValues() const = 0;
    virtual bool HasDropDownList() const = 0;
    virtual std::shared_ptr<IDropDownList> GetDropDownList() const = 0;
    virtual bool SetValueFromDropDownList(unsigned index) = 0;

    // Editor attributes: decimals shown (255: not given), step, range and the
    // factor between the stored value and the shown one.
    virtual unsigned char GetPrecision() const = 0;
    virtual float GetStep() const = 0;
    virtual float GetMin() const = 0;
    virtual float GetMax() const = 0;
    virtual float GetDisplayScale() const = 0;
    virtual const std::string& GetFileFilter() const = 0;
    // The value equals the one of the class's default object.
    virtual bool IsDefault() const = 0;
    virtual const std::string& GetExtraText() const = 0;
    // Appends the keys of the property's keyed values.
    virtual void GetValueKeys(std::vector<std::string>& keys) const = 0;
    // For object-reference fields: whether the field may refer to objects of
    // the class, and the class it refers to.
    virtual bool CanReferenceClass(const std::shared_ptr<const CClassTypeInfo>& type) const = 0;
    virtual std::shared_ptr<const CClassTypeInfo> GetReferencedClass() const = 0;

    // The property as a field property; null for other kinds.
    virtual cFieldPropertyBase* AsFieldProperty() = 0;
    virtual const cFieldPropertyBase* AsFieldProperty() const = 0;
};
} // namespace ox
