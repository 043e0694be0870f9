#pragma once

#include "KernelNamespace.h"

namespace OX_KERNEL_NS
{
// Base of objects that are only ever held by pointer and never copied.
class NonCopyable
{
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};
} // namespace OX_KERNEL_NS
