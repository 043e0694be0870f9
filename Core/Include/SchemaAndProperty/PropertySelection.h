#pragma once

// One property across several selected objects, as the editor's property grid
// shows it: it holds the property of every selected object for one field, in
// selection order. Queries are answered by the first property; edits of the
// value go to every property, so that editing the grid changes all selected
// objects alike. Edits of single vector elements are not offered for several
// objects (those forms report "not implemented" and answer false), except the
// text forms, which the first property answers.

#include "SchemaAndProperty/Property.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CPropertySelection final : public IProperty
{
public:
    // A selection holding the first object's property; its field is the
    // field of the selection.
    explicit CPropertySelection(const std::shared_ptr<IProperty>& first);
    ~CPropertySelection() override;
    CPropertySelection(const CPropertySelection&) = delete;
    CPropertySelection& operator=(const CPropertySelection&) = delete;

    // Appends the property of a further selected object.
    void AddProperty(const std::shared_ptr<IProperty>& property);
    // Drops the properties of an object that left the selection.
    void RemovePropertiesOf(const CRttiClass& object);
    // The field the selection was built for (the first property's).
    std::shared_ptr<CClassField> GetSelectionField() const { return m_pField.lock(); }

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
    // Goes to the first property only.
    bool SetValue(const std::shared_ptr<CVariant>& value) override;

    bool GetVecElement(unsigned index, VELL_GUID& out) const override;
    bool GetVecElement(unsigned index, void* out, unsigned basicType) const override;
    bool GetVecElement(unsigned index, std::string& out) const override;
    bool SetVecElement(unsigned index, const VELL_GUID& id) override;
    bool SetVecElement(unsigned index, const void* value, unsigned basicType) override;
    bool SetVecElement(unsigned index, const std::string& text) override;
    bool InsertVecElement(unsigned index, const VELL_GUID& id) override;
    bool InsertVecElement(unsigned index, const void* value, unsigned basicType) override;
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
    // Applied to every property; answers true.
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
    // Some property is not equal to the first one.
    bool HasDifferentValues() const override;
    // Some property has a value list.
    bool HasDropDownList() const override;
    std::shared_ptr<IDropDownList> GetDropDownList() const override;
    // Applied to every property; true when every one accepted the entry.
    bool SetValueFromDropDownList(unsigned index) override;
    unsigned char GetPrecision() const override;
    float GetStep() const override;
    float GetMin() const override;
    float GetMax() const override;
    float GetDisplayScale() const override;
    const std::string& GetFileFilter() const override;
    // Every property is at its default.
    bool IsDefault() const override;
    const std::string& GetExtraText() const override;
    void GetValueKeys(std::vector<std::string>& keys) const override;
    bool CanReferenceClass(const std::shared_ptr<const CClassTypeInfo>& type) const override;
    std::shared_ptr<const CClassTypeInfo> GetReferencedClass() const override;
    cFieldPropertyBase* AsFieldProperty() override { return nullptr; }
    const cFieldPropertyBase* AsFieldProperty() const override { return nullptr; }

private:
    const IProperty* First() const { return m_Properties.empty() ? nullptr : m_Properties.front().get(); }
    IProperty* First() { return m_Properties.empty() ? nullptr : m_Properties.front().get(); }
    template <class F> void ForEach(F&& apply);

    std::vector<std::shared_ptr<IProperty>> m_Properties;
    std::weak_ptr<CClassField> m_pField;
};
} // namespace ox
