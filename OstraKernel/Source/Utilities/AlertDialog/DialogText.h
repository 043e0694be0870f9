#pragma once

// A text of a dialog that callers set from a C string: null leaves it unset,
// which differs from set to "", and an unset text reads back as null.

#include "KernelNamespace.h"

#include <optional>
#include <string>

namespace OX_KERNEL_NS
{
class CDialogText
{
public:
    // Copies the text; null unsets it.
    void Set(const char* text)
    {
        if (text != nullptr)
            m_text = text;
        else
            m_text.reset();
    }
    // Null when unset; valid until the next Set.
    const char* Get() const { return m_text ? m_text->c_str() : nullptr; }
    bool IsSet() const { return m_text.has_value(); }

private:
    std::optional<std::string> m_text;
};
} // namespace OX_KERNEL_NS
