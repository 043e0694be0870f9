#include "RTTI/CallArguments.h"

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace ox::rtti
{
bool ParseCallArgument(const std::string& text, bool& out)
{
    return ParseBoolInto(text.c_str(), &out);
}

bool ParseCallArgument(const std::string& text, int32_t& out)
{
    out = StringToInt(text.data(), text.size());
    return true;
}

bool ParseCallArgument(const std::string& text, uint32_t& out)
{
    // Read wider than 32 bits so that counts from 2^31 on are not lost.
    int64_t value = 0;
    if (Util::TryParseInt64(text, value) && value >= INT32_MIN && value <= int64_t(UINT32_MAX))
        out = static_cast<uint32_t>(value);
    else
        out = 0;
    return true;
}

bool ParseCallArgument(const std::string& text, uint64_t& out)
{
    std::string_view digits(text);
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    {
        digits.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    out = (error == std::errc() && end != digits.data()) ? value : 0;
    return true;
}

bool ParseCallArgument(const std::string& text, float& out)
{
    out = StringToFloat(text.data(), text.size());
    return true;
}

bool ParseCallArgument(const std::string& text, vec2& out)
{
    out = StringToVec2(text.data(), text.size());
    return true;
}

bool ParseCallArgument(const std::string& text, color& out)
{
    out = StringToColor(text.data(), text.size());
    return true;
}

bool ParseCallArgument(const std::string& text, std::string& out)
{
    out = text;
    return true;
}

bool ParseCallArgument(const std::string& text, std::string_view& out)
{
    out = text;
    return true;
}

bool ParseCallArgument(const std::string& text, const char*& out)
{
    out = text.c_str();
    return true;
}

bool ParseCallArgument(const std::string& text, std::shared_ptr<const CClassTypeInfo>& out)
{
    CRTTISystem* registry = CRTTISystem::Get();
    out = registry ? registry->FindTypeByName(text) : nullptr;
    return true;
}

std::shared_ptr<CRttiClass> FindCallObject(const std::string& text, const CClassTypeInfo* type)
{
    const VELL_GUID guid = StringToGuid(text.data(), text.size());
    std::shared_ptr<CRttiClass> object = ObjectTable::Find(guid);
    if (!object || !object->IsType(type))
        return nullptr;
    return object;
}

void FormatCallResult(const bool& value, std::string& out)
{
    out = BoolToString(value);
}

void FormatCallResult(const int32_t& value, std::string& out)
{
    out = IntToString(value);
}

void FormatCallResult(const uint32_t& value, std::string& out)
{
    // The engine's one text form of uint32: the bits as a signed number.
    out = IntToString(static_cast<int>(value));
}

void FormatCallResult(const float& value, std::string& out)
{
    out = FloatToString(value);
}

void FormatCallResult(const vec2& value, std::string& out)
{
    out = Vec2ToString(value);
}

void FormatCallResult(const color& value, std::string& out)
{
    out = ColorToString(value);
}

void FormatCallResult(const matrix4& value, std::string& out)
{
    out = Matrix4ToString(value);
}

void FormatCallResult(const std::string& value, std::string& out)
{
    out = value;
}

void FormatCallObject(const CRttiClass* object, std::string& out)
{
    out = GuidToString(object ? object->GetGUID() : VELL_GUID());
}

void ReportUnreadableArgument(const std::string& function, uint32_t index, const std::string& text)
{
    OX_LOG_WARNING("ox::CFunctionDefImpl::ExecCall", 0, "Can't call %s - argument %u can't be read from '%s'",
                   function.c_str(), index, text.c_str());
}
} // namespace ox::rtti
