#pragma once

// The property of a field that holds a single value. It reads and writes the
// value through a variant that the field binds to its storage inside the
// object (a flag field binds a variant over its bit); the variant is read only
// while the object lives, since it points into the object.

#include "RTTI/Variant.h"
#include "SchemaAndProperty/FieldPropertyBase.h"

namespace ox
{
class cFieldProperty final : public cFieldPropertyBase
{
public:
    ~cFieldProperty() override;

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

    std::shared_ptr<CVariant> GetVariant() const override;
    // Sets the text through the string setter; true even when the text does
    // not convert (the field then keeps its value).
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

    // Writes the variant's value into the field as an edit: true without
    // writing or notifying when the field already holds that value; false when
    // the object is gone, the variant is null or does not convert.
    bool SetFromVariant(const CVariant* variant);

private:
    friend class cFieldPropertyBase;
    // Binds the variant to the field's value in the object.
    cFieldProperty(CRttiClass& object, const std::shared_ptr<CClassField>& field);

    template <class T> void Read(T& out) const;
    template <class T> T ReadValue() const;
    template <class T> void Write(const T& value);

    VariantStorage m_Variant;
};
} // namespace ox
