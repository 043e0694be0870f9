// The direct stream form of run-time triggers: the connection count and one
// function reference record per connection.

#include "FunctionInfo/Function.h"
#include "FunctionInfo/Trigger.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/StreamRecord.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
constexpr uint8_t kTriggerVersion = 2;
// The smallest function reference record: its header and the empty flag.
constexpr uint32_t kMinFunctionRecord = rtti::kStreamRecordHeaderSize + 1;
const char* const kTriggerLoadFunction = "ox::CTrigger::Load";
} // namespace

bool CTrigger::SaveToStream(IStreamWriter& writer) const
{
    rtti::CStreamRecordOut out(writer);
    const uint32_t start = out.BeginRecord(TRIGGER_CHUNK_ID, kTriggerVersion);
    out.U32(static_cast<uint32_t>(m_Connections.size()));
    for (const std::shared_ptr<FunctionBase>& connection : m_Connections)
    {
        if (!out.IsOk())
            break;
        const bool saved =
            connection ? connection->SaveToStream(writer) : FunctionBase().SaveToStream(writer);
        if (!saved)
            out.Fail();
    }
    out.EndRecord(start);
    if (!out.IsOk())
    {
        OX_LOG_ERROR("ox::CTrigger::SaveToStream", 0, "Can't write the record of trigger %s",
                     GetName().c_str());
        return false;
    }
    return true;
}

bool CTrigger::Load(IStreamReader& reader, const SLoadContext& context)
{
    ClearConnections();
    rtti::CStreamRecordIn record;
    uint32_t consumed = 0;
    if (!record.Read(reader, "trigger", consumed))
        return false;
    return rtti::LoadTriggerRecord(*this, record.GetHeader(), record.GetBody(), context);
}

namespace rtti
{
bool LoadTriggerRecord(CTrigger& trigger, const SStreamRecordHeader& header, CByteCursor body,
                       const SLoadContext& context)
{
    trigger.ClearConnections();
    if (header.m_Id != TRIGGER_CHUNK_ID || header.m_Version != kTriggerVersion)
    {
        OX_LOG_ERROR(kTriggerLoadFunction, 0, "Wrong trigger chunk %d,%d", header.m_Id, header.m_Version);
        return false;
    }
    uint32_t count = 0;
    if (!body.ReadU32(count))
    {
        OX_LOG_ERROR(kTriggerLoadFunction, 0, "The record of trigger %s is cut off",
                     trigger.GetName().c_str());
        return false;
    }
    if (count > body.GetRemaining() / kMinFunctionRecord)
    {
        OX_LOG_ERROR(kTriggerLoadFunction, 0,
                     "Trigger %s: %u connections can't fit in the %u bytes of its record",
                     trigger.GetName().c_str(), count, body.GetRemaining());
        return false;
    }
    bool loaded = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        SStreamRecordHeader functionHeader;
        CByteCursor functionBody;
        if (!body.TakeRecord(functionHeader, functionBody))
        {
            OX_LOG_ERROR(kTriggerLoadFunction, 0, "Trigger %s: connection %u runs past the trigger's record",
                         trigger.GetName().c_str(), i);
            return false;
        }
        std::shared_ptr<FunctionBase> connection = trigger.AddConnection();
        if (!LoadFunctionRecord(*connection, functionHeader, functionBody, context))
            loaded = false;
    }
    return loaded;
}
} // namespace rtti
} // namespace ox
