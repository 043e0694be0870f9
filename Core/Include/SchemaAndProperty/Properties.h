#pragma once

// Property access of a reflected object, as the editor, the console and the
// renderer's owner queries use it: the object's properties by index and by
// group and name, each handed out as a property view.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ox
{
class IProperty;

class IProperties
{
public:
    virtual ~IProperties() = default;

    virtual size_t GetPropertyCount() const = 0;
    // The view of the property at that index; empty past the end.
    virtual std::shared_ptr<IProperty> GetProperty(size_t index) = 0;
    // The editor kind of the property at that index; 0 past the end.
    virtual uint32_t GetPropertyType(size_t index) const = 0;
    // The view of the property keyed group.name (name alone for an empty
    // group); empty when there is none.
    virtual std::shared_ptr<IProperty> GetProperty(std::string_view group, std::string_view name) = 0;
    // A view kept by the object itself, which only an editor build keeps:
    // elsewhere it reports that and answers null.
    virtual IProperty* GetPropertyRaw(size_t index) = 0;
};
} // namespace ox
