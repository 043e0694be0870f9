#pragma once

// Texts that properties and selections answer when they show nothing.

#include <string>

namespace ox::detail
{
// The empty text, alive for the whole run, for answers given by reference.
inline const std::string& EmptyPropertyText()
{
    static const std::string kEmpty;
    return kEmpty;
}
} // namespace ox::detail
