#pragma once

// The reflected value types, as X-macro lists: every template family of the
// reflection (traits, values, variants, fields) is compiled once for each.
// Every reference_ptr<C> is handled as base_reference_ptr and every
// ClassRefPtr<C> as TypeRefPtrBase, since the typed forms add no data.

// Types that can also be elements of vectors.
#define OX_RTTI_ELEMENT_TYPES(X)                                                                             \
    X(char)                                                                                                  \
    X(unsigned char)                                                                                         \
    X(short)                                                                                                 \
    X(unsigned short)                                                                                        \
    X(int)                                                                                                   \
    X(unsigned int)                                                                                          \
    X(int64_t)                                                                                               \
    X(uint64_t)                                                                                              \
    X(float)                                                                                                 \
    X(double)                                                                                                \
    X(std::string)                                                                                           \
    X(VELL_GUID)                                                                                             \
    X(vec2)                                                                                                  \
    X(vec2i)                                                                                                 \
    X(vec3)                                                                                                  \
    X(color)                                                                                                 \
    X(quaternion)                                                                                            \
    X(matrix3)                                                                                               \
    X(matrix4)                                                                                               \
    X(base_reference_ptr)                                                                                    \
    X(TypeRefPtrBase)

// Every value type: the element types plus two that only exist as single values.
#define OX_RTTI_VALUE_TYPES(X)                                                                               \
    OX_RTTI_ELEMENT_TYPES(X)                                                                                 \
    X(bool)                                                                                                  \
    X(CConstClassTypeInfoWeakPtr)
