#pragma once

// A handle on one declared field, kept in static storage by the class that
// declares the field. The declaration callback assigns it; change handlers
// then learn which field changed by asking the handle, without comparing
// names. The handle compares serial numbers, which every field descriptor
// takes from a process-wide counter, so a field of another class never
// matches even when it bears the same name.

#include <cstdint>
#include <memory>

namespace ox
{
class CClassField;

class MemberHandle
{
public:
    // Points the handle at a declared field; an empty field (a declaration
    // that failed) leaves the handle referring to nothing.
    void Assign(const std::shared_ptr<CClassField>& field);
    // True when the handle was assigned this very field.
    bool Refers(const CClassField& field) const;
    // The field, while its class still holds it.
    std::shared_ptr<CClassField> Get() const { return m_Field.lock(); }

private:
    std::weak_ptr<CClassField> m_Field;
    uint32_t m_Serial = 0;
    // Serial numbers start at 0, so an unassigned handle needs its own mark.
    bool m_Assigned = false;
};
} // namespace ox
