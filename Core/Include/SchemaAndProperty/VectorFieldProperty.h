#pragma once

// The property of a vector field: the element operations on top of what every
// field property answers. Every operation goes to the field's vector
// operations with the object; each change that succeeds notifies the object.
// An index out of range, or popping an empty vector, answers false and
// changes nothing. The single-value reads and writes are not offered.

#include "SchemaAndProperty/FieldPropertyBase.h"

namespace ox
{
class cVectorFieldProperty final : public cFieldPropertyBase
{
public:
    ~cVectorFieldProperty() override;

    bool GetVecElement(unsigned index, VELL_GUID& out) const override;
    bool GetVecElement(unsigned index, void* out, unsigned basicType) const override;
    bool GetVecElement(unsigned index, std::string& out) const override;
    bool SetVecElement(unsigned index, const VELL_GUID& id) override;
    bool SetVecElement(unsigned index, const void* value, unsigned basicType) override;
    bool SetVecElement(unsigned index, const std::string& text) override;
    bool InsertVecElement(unsigned index, const VELL_GUID& id) override;
    bool InsertVecElement(unsigned index, const void* value, unsigned basicType) override;
    bool InsertVecElement(unsigned index, const std::string& text) override;
    bool InsertEmptyVecElement(unsigned index) override;
    bool EraseVecElement(unsigned index) override;
    bool MoveForwardVecElement(unsigned index) override;
    bool MoveBackVecElement(unsigned index) override;
    bool ResizeVector(unsigned count) override;
    bool PopVecElement() override;

    unsigned GetVecSize() const override;
    // The whole vector from its text form: the elements joined by '|'.
    bool SetValueString(const std::string& text) override;
    std::string GetString() const override;

private:
    friend class cFieldPropertyBase;
    cVectorFieldProperty(CRttiClass& object, const std::shared_ptr<CClassField>& field);

    // Runs a change of the field on the locked object and notifies it when
    // the change succeeded.
    template <class F> bool Change(F&& change);
};
} // namespace ox
