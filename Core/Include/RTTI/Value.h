#pragma once

// Values: typed data that belongs to no object. A field hands out a fresh
// value of its own type; callers fill it, read it, print and parse it and edit
// it element by element through IValue without knowing the type. Values are
// held by std::shared_ptr<IValue>.
//
// The raw operations (SetValue, GetValuePtr, GetElement, PushBack, Insert,
// SetElement) trust the caller to pass storage of the value's own type, which
// it knows from the field that created the value. Text that does not parse
// never fails an operation: the value or element takes its type's fallback.

#include "RTTI/ClassRefPtr.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/ValueTypeLists.h"
#include "Utilities/MathTypes.h"
#include "Utilities/VellGuid.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IValue
{
public:
    virtual ~IValue();

    // Copies the value (a T, or a std::vector<T> for vector values) at source.
    virtual bool SetValue(const void* source) = 0;
    // The held T or std::vector<T>.
    virtual void* GetValuePtr() = 0;
    // A new value of the same class holding a copy.
    virtual std::shared_ptr<IValue> Clone() const = 0;
    // References whose GUID the map holds take the mapped record (counter word
    // included); every reference's cached target is emptied. Other types do
    // nothing.
    virtual void RemapReferences(const std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>& map) = 0;

    virtual bool FromString(const std::string& text);
    virtual bool ToString(std::string& out) const;

    // Element operations: only vector values answer them. An index out of
    // range answers false and changes nothing.
    virtual bool GetElementString(unsigned index, std::string& out) const;
    virtual bool PushBackString(const std::string& text);
    virtual bool PopBack();
    // Inserts before index; an index equal to the count appends.
    virtual bool InsertEmpty(unsigned index);
    virtual bool InsertString(unsigned index, const std::string& text);
    virtual bool SetElementString(unsigned index, const std::string& text);
    virtual bool Resize(unsigned count);
    virtual bool Erase(unsigned index);
    // Swaps element index with the next one; false at the last element.
    virtual bool MoveForward(unsigned index);
    // Swaps element index with the previous one; false at element 0.
    virtual bool MoveBack(unsigned index);
    virtual unsigned GetSize() const;
    virtual bool GetElement(unsigned index, void* out) const;
    virtual bool PushBack(const void* element);
    virtual bool Insert(unsigned index, const void* element);
    virtual bool SetElement(unsigned index, const void* element);
};

// One value of type T; a fresh one holds T's default.
template <class T> class CSimpleValue final : public IValue
{
public:
    CSimpleValue();
    explicit CSimpleValue(const T& value);
    ~CSimpleValue() override;

    bool SetValue(const void* source) override;
    void* GetValuePtr() override;
    std::shared_ptr<IValue> Clone() const override;
    void RemapReferences(const std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>& map) override;
    bool FromString(const std::string& text) override;
    bool ToString(std::string& out) const override;

private:
    T m_Value;
};

// A std::vector<T>. Its text joins the elements' text forms with '|' (no
// escaping); parsing skips empty pieces, so "|1||2|" is two elements.
template <class T> class CVectorValue final : public IValue
{
public:
    CVectorValue();
    explicit CVectorValue(const std::vector<T>& values);
    ~CVectorValue() override;

    bool SetValue(const void* source) override;
    void* GetValuePtr() override;
    std::shared_ptr<IValue> Clone() const override;
    void RemapReferences(const std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>& map) override;
    bool FromString(const std::string& text) override;
    bool ToString(std::string& out) const override;

    bool GetElementString(unsigned index, std::string& out) const override;
    bool PushBackString(const std::string& text) override;
    bool PopBack() override;
    bool InsertEmpty(unsigned index) override;
    bool InsertString(unsigned index, const std::string& text) override;
    bool SetElementString(unsigned index, const std::string& text) override;
    bool Resize(unsigned count) override;
    bool Erase(unsigned index) override;
    bool MoveForward(unsigned index) override;
    bool MoveBack(unsigned index) override;
    unsigned GetSize() const override;
    bool GetElement(unsigned index, void* out) const override;
    bool PushBack(const void* element) override;
    bool Insert(unsigned index, const void* element) override;
    bool SetElement(unsigned index, const void* element) override;

private:
    std::vector<T> m_Values;
};

// The element types of both value classes; bool and CConstClassTypeInfoWeakPtr
// have single values only. The classes are compiled once, in Value.cpp. Every
// reference_ptr<C> is held as base_reference_ptr and every ClassRefPtr<C> as
// TypeRefPtrBase (the typed classes add no data).

#define OX_EXTERN_SIMPLE_VALUE(T) extern template class CSimpleValue<T>;
#define OX_EXTERN_VECTOR_VALUE(T) extern template class CVectorValue<T>;
OX_RTTI_ELEMENT_TYPES(OX_EXTERN_SIMPLE_VALUE)
OX_RTTI_ELEMENT_TYPES(OX_EXTERN_VECTOR_VALUE)
// Single values only.
extern template class CSimpleValue<bool>;
extern template class CSimpleValue<CConstClassTypeInfoWeakPtr>;
#undef OX_EXTERN_SIMPLE_VALUE
#undef OX_EXTERN_VECTOR_VALUE
} // namespace ox
