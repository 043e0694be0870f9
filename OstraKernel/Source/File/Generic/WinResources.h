#pragma once

// Resources linked into our own binary, addressed by "winres:NAME:TYPE". Code
// registers each one's bytes under its name and type; nothing else can be
// opened through "winres:", so no module, path or address ever comes from a
// path's text. Names and types compare exactly.

#include "KernelNamespace.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace OX_KERNEL_NS::Util
{
// Registers bytes that live as long as the process (usually a static array).
// False, keeping what was there, for an empty name or type, a ':' in either,
// null data, or a name and type already registered.
bool RegisterWinResource(const std::string& name, const std::string& type, const void* data, uint32_t size);

// The registered bytes of a name and type; false, leaving the outputs alone,
// when none are registered.
bool FindWinResource(std::string_view name, std::string_view type, const uint8_t*& data, uint32_t& size);
} // namespace OX_KERNEL_NS::Util
