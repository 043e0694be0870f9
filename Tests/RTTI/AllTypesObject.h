#pragma once

// A reflected test class with one field of every value type, a vector of
// several, flag fields in a bits word and a linked field.

#include "RTTI/ReferencePtr.h"
#include "RTTI/RttiCommon.h"
#include "Utilities/MathTypes.h"

#include <string>
#include <vector>

namespace ox
{
class CFieldTestAll : public CRttiClass
{
    OX_RTTI_CLASS(CFieldTestAll, CRttiClass)
public:
    bool m_Bool = false;
    char m_Char = 0;
    unsigned char m_Byte = 0;
    short m_Short = 0;
    unsigned short m_UShort = 0;
    int m_Int = 0;
    unsigned int m_UInt = 0;
    int64_t m_Int64 = 0;
    uint64_t m_UInt64 = 0;
    float m_Float = 0;
    double m_Double = 0;
    std::string m_String;
    VELL_GUID m_Guid;
    vec2 m_Vec2;
    vec2i m_Vec2i;
    vec3 m_Vec3;
    color m_Color;
    quaternion m_Quaternion;
    matrix3 m_Matrix3;
    matrix4 m_Matrix4;
    reference_ptr<CFieldTestAll> m_Ref;
    std::vector<int> m_Ints;
    std::vector<std::string> m_Strings;
    std::vector<float> m_Floats;
    std::vector<reference_ptr<CFieldTestAll>> m_Refs;
    std::string m_FileName;
    uint32_t m_Flags = 0;
    vec2* m_pLinked = nullptr;
};

// Gives every saved field of the object a value other than its default.
inline void FillAllTypes(CFieldTestAll& object)
{
    object.m_Bool = true;
    object.m_Char = -3;
    object.m_Byte = 200;
    object.m_Short = -300;
    object.m_UShort = 60000;
    object.m_Int = -70000;
    object.m_UInt = 4000000000u;
    object.m_Int64 = -5000000000ll;
    object.m_UInt64 = 9000000000ull;
    object.m_Float = 2.5f;
    object.m_Double = 0.125;
    object.m_String = "text with <, & and \"";
    object.m_Guid.m_guid.Data1 = 0x01020304;
    object.m_Guid.m_guid.Data4[7] = 9;
    object.m_Vec2 = {1.5f, -2.0f};
    object.m_Vec2i = {-3, 4};
    object.m_Vec3 = {1, 2, 3};
    object.m_Color = {1.0f, 0.0f, 1.0f, 1.0f};
    object.m_Quaternion = {0, 0, 1, 0};
    object.m_Matrix3.m[4] = 7;
    object.m_Matrix4.m[15] = 2;
    VELL_GUID target;
    target.m_guid.Data1 = 77;
    object.m_Ref.SetGuid(target);
    object.m_Ints = {3, 1, 2};
    object.m_Strings = {"a", "", "b"};
    object.m_Floats = {0.5f};
    object.m_Refs.resize(2);
    object.m_Refs[1].SetGuid(target);
    object.m_FileName = "file.png";
    object.m_Flags = 2;
}
} // namespace ox
