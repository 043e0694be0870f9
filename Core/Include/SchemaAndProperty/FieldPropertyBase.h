#pragma once

// The property of one reflected field of one object. It holds the object and
// the field descriptor weakly: a property may outlive both, and from then on
// answers as if it showed nothing (empty texts, zeros, false). What every
// field property has lives here: the descriptions read from the field, the
// comparison, copying and change notification. The value operations belong
// to cFieldProperty (single values) and cVectorFieldProperty (vectors).
//
// Setters pass the counter word of the object's GUID to the field (the
// instance number of the hierarchy that created or loaded the object, 0 for
// objects outside hierarchies): object references written through a property
// take it.

#include "SchemaAndProperty/Property.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IValue;
struct VellGuidIdentityLess;

class cFieldPropertyBase : public IProperty
{
public:
    // The property of the field over the object: a cVectorFieldProperty for a
    // vector field, otherwise a cFieldProperty bound to the field's value in
    // the object. The caller guarantees that the object is of the field's
    // class (CRttiClass::GetProperty checks it).
    static std::shared_ptr<cFieldPropertyBase> Create(CRttiClass& object,
                                                      const std::shared_ptr<CClassField>& field);

    ~cFieldPropertyBase() override;
    cFieldPropertyBase(const cFieldPropertyBase&) = delete;
    cFieldPropertyBase& operator=(const cFieldPropertyBase&) = delete;

    std::shared_ptr<CRttiClass> GetObject() const override;
    unsigned GetPropertiesCount() const override;
    std::shared_ptr<IProperty> GetProperty(unsigned index) const override;
    const std::string& GetName() const override;
    const std::string& GetDisplayName() const override;
    unsigned GetVariantKind() const override;
    const std::string& GetCategory() const override;
    const std::string& GetGroup() const override;
    const std::string& GetObjectClassName() const override;
    const std::string& GetDescription() const override;
    const std::string& GetFullName() const override;

    void GetValue(color& out) const override;
    void GetValue(quaternion& out) const override;
    void GetValue(vec3& out) const override;
    void GetValue(vec2i& out) const override;
    void GetValue(vec2& out) const override;
    void GetValue(VELL_GUID& out) const override;
    void GetValue(std::string& out) const override;
    void GetValue(double& out) const override;
    void GetValue(float& out) const override;
    void GetValue(unsigned int& out) const override;
    void GetValue(int& out) const override;
    void GetValue(bool& out) const override;
    void SetValue(const color& value) override;
    void SetValue(const quaternion& value) override;
    void SetValue(const vec3& value) override;
    void SetValue(const vec2i& value) override;
    void SetValue(const vec2& value) override;
    void SetValue(const VELL_GUID& value) override;
    void SetValue(const std::string& value) override;
    void SetValue(const char* value) override;
    void SetValue(double value) override;
    void SetValue(float value) override;
    void SetValue(unsigned int value) override;
    void SetValue(int value) override;
    void SetValue(bool value) override;
    bool SetValue(const std::shared_ptr<CVariant>& value) override;

    bool GetVecElement(unsigned index, VELL_GUID& out) const override;
    bool GetVecElement(unsigned index, void* out, unsigned basicType) const override;
    bool GetVecElement(unsigned index, std::string& out) const override;
    bool SetVecElement(unsigned index, const VELL_GUID& id) override;
    bool SetVecElement(unsigned index, const void* value, unsigned basicType) override;
    bool SetVecElement(unsigned index, const std::string& text) override;
    bool InsertVecElement(unsigned index, const VELL_GUID& id) override;
    bool InsertVecElement(unsigned index, const void* value, unsigned basicType) override;
    // Inserts an element parsed from its text form.
    virtual bool InsertVecElement(unsigned index, const std::string& text);
    bool InsertEmptyVecElement(unsigned index) override;
    bool EraseVecElement(unsigned index) override;
    bool MoveForwardVecElement(unsigned index) override;
    bool MoveBackVecElement(unsigned index) override;
    bool ResizeVector(unsigned count) override;
    bool PopVecElement() override;

    bool IsFilename() const override;
    bool IsStringKind13() const override;
    bool IsText() const override;
    bool HasFlags(unsigned mask) const override;
    bool IsVector() const override;
    unsigned GetFlags() const override;
    unsigned GetBasicType() const override;
    std::shared_ptr<CClassField> GetField() const override;
    std::shared_ptr<CVariant> GetVariant() const override;
    void NotifyChanged() override;
    unsigned GetVecSize() const override;
    bool SetValueString(const std::string& text) override;
    int GetInt() const override;
    float GetFloat() const override;
    double GetDouble() const override;
    bool GetBool() const override;
    std::string GetString() const override;
    VELL_GUID GetGuid() const override;
    vec2 GetVec2() const override;
    vec2i GetVec2i() const override;
    vec3 GetVec3() const override;
    quaternion GetQuaternion() const override;
    color GetColor() const override;
    bool IsHidden() const override;
    bool HasDifferentValues() const override;
    bool HasDropDownList() const override;
    std::shared_ptr<IDropDownList> GetDropDownList() const override;
    bool SetValueFromDropDownList(unsigned index) override;
    unsigned char GetPrecision() const override;
    float GetStep() const override;
    float GetMin() const override;
    float GetMax() const override;
    float GetDisplayScale() const override;
    const std::string& GetFileFilter() const override;
    bool IsDefault() const override;
    const std::string& GetExtraText() const override;
    void GetValueKeys(std::vector<std::string>& keys) const override;
    bool CanReferenceClass(const std::shared_ptr<const CClassTypeInfo>& type) const override;
    std::shared_ptr<const CClassTypeInfo> GetReferencedClass() const override;
    cFieldPropertyBase* AsFieldProperty() override { return this; }
    const cFieldPropertyBase* AsFieldProperty() const override { return this; }

    // The value of a key of a keyed property; field properties have none.
    virtual std::shared_ptr<IValue> GetValueForKey(const std::string& key) const;
    virtual std::shared_ptr<IValue> GetSourceValueForKey(const std::string& key) const;
    // The whole value in its text form; false once the object is gone.
    virtual bool GetValueString(std::string& out) const;
    // The object still exists.
    virtual bool IsValid() const;
    // The other property shows the very same field (of this or another object)
    // and both values are equal under the field type's equality. Vector
    // fields never compare equal.
    virtual bool IsEqualTo(const std::shared_ptr<IProperty>& other) const;
    // Object references whose GUID the map holds take the mapped GUID.
    virtual void RemapReferences(const std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>& map);
    // Copies the other property's value through its text form (so numbers keep
    // their text precision); notifies the object when notify is set.
    virtual bool CopyFrom(cFieldPropertyBase& other, bool notify);

protected:
    cFieldPropertyBase(CRttiClass& object, const std::shared_ptr<CClassField>& field);

    // Both ends of the property, locked; either may be empty.
    struct SLocked
    {
        std::shared_ptr<CRttiClass> m_Object;
        std::shared_ptr<CClassField> m_Field;
        explicit operator bool() const { return m_Object && m_Field; }
    };
    SLocked Lock() const;
    // The word that the field's setters take for the object.
    static uint32_t SetterWord(const CRttiClass& object);
    // Reports the change of the field to the object.
    static void Notify(CRttiClass& object, const CClassField& field);

    std::weak_ptr<CRttiClass> m_pObject;
    std::weak_ptr<CClassField> m_pField;
};
} // namespace ox
