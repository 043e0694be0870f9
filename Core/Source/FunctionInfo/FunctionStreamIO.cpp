// The direct stream form of function references: one record per trigger
// connection, naming the function by its decorated name and declaring class
// (version 2) or, in older data, by its text signature (version 1).

#include "FunctionInfo/Function.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/SignatureText.h"
#include "RTTI/StreamRecord.h"
#include "Utilities/Log.h"

#include <string>

namespace ox
{
namespace
{
constexpr uint8_t kFunctionVersion = 2;
constexpr uint8_t kLegacyFunctionVersion = 1;
const char* const kLoadFunction = "ox::FunctionBase::LoadFromStream";

// Where a stored function is looked up: the class of the live target, which
// may override what the record names; only without a live target the class
// that the record names.
std::shared_ptr<CClassTypeInfo> ClassToSearch(const VELL_GUID& target, std::string_view scope)
{
    if (std::shared_ptr<CRttiClass> object = ObjectTable::Find(target))
        return object->GetTypeInfo();
    CRTTISystem* registry = CRTTISystem::Get();
    return registry && !scope.empty() ? registry->FindTypeByName(scope, false) : nullptr;
}

// Reads the empty flag; true with empty set when nothing follows.
bool ReadEmptyFlag(rtti::CByteCursor& body, bool& empty)
{
    uint8_t flag = 1;
    if (!body.ReadU8(flag))
        return false;
    empty = flag != 0;
    return true;
}

bool LoadCurrent(FunctionBase& reference, rtti::CByteCursor body, const SLoadContext& context)
{
    bool empty = true;
    std::string_view decorated;
    std::string_view scope;
    VELL_GUID stored;
    if (!ReadEmptyFlag(body, empty) ||
        (!empty && !(body.ReadString(decorated) && body.ReadString(scope) && body.ReadGuid(stored))))
    {
        OX_LOG_ERROR(kLoadFunction, 0, "The function reference record is cut off");
        return false;
    }
    if (empty)
        return true;
    const VELL_GUID target = context.Resolve(stored);
    std::shared_ptr<CClassTypeInfo> type = ClassToSearch(target, scope);
    reference.BindLoaded(type ? type->FindFunctionByDecoratedName(decorated) : nullptr, target);
    return true;
}

bool LoadLegacy(FunctionBase& reference, rtti::CByteCursor body, const SLoadContext& context)
{
    bool empty = true;
    std::string_view text;
    VELL_GUID stored;
    if (!ReadEmptyFlag(body, empty) || (!empty && !(body.ReadString(text) && body.ReadGuid(stored))))
    {
        OX_LOG_ERROR(kLoadFunction, 0, "The function reference record is cut off");
        return false;
    }
    if (empty)
        return true;
    SSignatureText signature;
    if (!ParseSignatureText(text, signature))
    {
        OX_LOG_ERROR(kLoadFunction, 0, "Can't parse the function signature \"%s\"",
                     std::string(text).c_str());
        return false;
    }
    const VELL_GUID target = context.Resolve(stored);
    std::shared_ptr<CClassTypeInfo> type = ClassToSearch(target, signature.m_Scope);
    reference.BindLoaded(type ? type->FindFunction(signature.m_Name, signature.m_Type) : nullptr, target);
    return true;
}
} // namespace

bool FunctionBase::SaveToStream(IStreamWriter& writer) const
{
    rtti::CStreamRecordOut out(writer);
    const uint32_t start = out.BeginRecord(FUNCTION_CHUNK_ID, kFunctionVersion);
    std::shared_ptr<CFunctionDef> function = IsEmpty() ? nullptr : GetFunctionDef();
    if (!function)
    {
        out.U8(1);
    }
    else
    {
        std::shared_ptr<CClassTypeInfo> scope = function->GetScopeClass();
        out.U8(0);
        out.String(function->GetDecoratedName());
        out.String(scope ? std::string_view(scope->GetName()) : std::string_view());
        out.Guid(GetTarget());
    }
    out.EndRecord(start);
    if (!out.IsOk())
    {
        OX_LOG_ERROR("ox::FunctionBase::SaveToStream", 0, "Can't write the function reference record");
        return false;
    }
    return true;
}

bool FunctionBase::LoadFromStream(IStreamReader& reader, const SLoadContext& context)
{
    Reset();
    rtti::CStreamRecordIn record;
    uint32_t consumed = 0;
    if (!record.Read(reader, "function", consumed))
        return false;
    return rtti::LoadFunctionRecord(*this, record.GetHeader(), record.GetBody(), context);
}

bool FunctionBase::LoadFromStreamLegacy(IStreamReader& reader, uint32_t bodySize, const SLoadContext& context)
{
    Reset();
    if (bodySize > UINT32_MAX - rtti::kStreamRecordHeaderSize)
    {
        OX_LOG_ERROR(kLoadFunction, 0, "Corrupt function reference record of %u bytes", bodySize);
        return false;
    }
    rtti::SStreamRecordHeader header;
    header.m_Id = FUNCTION_CHUNK_ID;
    header.m_Version = kLegacyFunctionVersion;
    header.m_Size = bodySize + rtti::kStreamRecordHeaderSize;
    rtti::CStreamRecordIn record;
    uint32_t consumed = 0;
    if (!record.ReadBody(reader, header, "function", consumed))
        return false;
    return LoadLegacy(*this, record.GetBody(), context);
}

namespace rtti
{
bool LoadFunctionRecord(FunctionBase& function, const SStreamRecordHeader& header, CByteCursor body,
                        const SLoadContext& context)
{
    function.Reset();
    if (header.m_Id != FUNCTION_CHUNK_ID ||
        (header.m_Version != kFunctionVersion && header.m_Version != kLegacyFunctionVersion))
    {
        OX_LOG_ERROR(kLoadFunction, 0, "Wrong function chunk %d,%d", header.m_Id, header.m_Version);
        return false;
    }
    return header.m_Version == kFunctionVersion ? LoadCurrent(function, body, context)
                                                : LoadLegacy(function, body, context);
}
} // namespace rtti
} // namespace ox
