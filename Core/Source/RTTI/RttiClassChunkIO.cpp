// The binary chunked form of a reflected object: one class chunk holding the
// saved fields, the bool-fields word, the trigger connections and the
// class's custom data.

#include "FunctionInfo/Function.h"
#include "FunctionInfo/Trigger.h"
#include "IO/IStream.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TriggerDef.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <optional>

namespace ox
{
namespace
{
constexpr uint8_t kClassChunkVersion = 2;

// The triggers a save writes: those with a definition and connections.
bool IsSaved(const CTrigger& trigger)
{
    return trigger.GetConnectionCount() > 0 && trigger.GetDef();
}
} // namespace

bool CRttiClass::SaveField(CGameSaver& saver, CClassField& field)
{
    OX_ASSERT(field.IsBinStorageAllowed());
    return field.IsBinStorageAllowed() && saver.SaveFieldRecord(field, this);
}

bool CRttiClass::LoadField(CGameLoader& loader)
{
    return loader.LoadFieldRecord(*this);
}

bool CRttiClass::Save(CGameSaver& saver)
{
    std::vector<CClassField*> fields = saver.TakeFieldList();
    CollectFieldsToSave(true, fields);
    uint32_t triggerCount = 0;
    for (const CTrigger* trigger = m_Triggers.GetFirst().get(); trigger; trigger = trigger->GetNext().get())
    {
        triggerCount += IsSaved(*trigger) ? 1 : 0;
    }
    if (!saver.BeginChunk(TYPEINFO_CHUNK_ID, kClassChunkVersion, false))
    {
        saver.GiveBackFieldList(std::move(fields));
        return false;
    }
    saver.SaveMultibyteUint32(static_cast<uint32_t>(fields.size()));
    saver.SaveMultibyteUint32(triggerCount * 2 + (m_BoolFields != 0 ? 1 : 0));
    if (m_BoolFields != 0)
    {
        saver.SaveUint32(m_BoolFields);
    }
    for (CClassField* field : fields)
    {
        SaveField(saver, *field);
    }
    saver.GiveBackFieldList(std::move(fields));
    for (const CTrigger* trigger = m_Triggers.GetFirst().get(); trigger; trigger = trigger->GetNext().get())
    {
        if (!IsSaved(*trigger))
            continue;
        saver.SaveTriggerDef(*trigger->GetDef());
        const size_t count = trigger->GetConnectionCount();
        saver.SaveMultibyteUint32(static_cast<uint32_t>(count));
        for (size_t i = 0; i < count; ++i)
        {
            std::shared_ptr<FunctionBase> connection = trigger->GetConnection(i);
            std::shared_ptr<CFunctionDef> function = connection ? connection->GetFunctionDef() : nullptr;
            if (!function || !function->GetScopeClassUnsafe())
            {
                saver.SaveUint8(1);
                continue;
            }
            saver.SaveUint8(0);
            saver.SaveGUID(connection->GetTarget());
            saver.SaveFunctionDef(*function);
        }
    }
    bool wroteCustomData = false;
    if (HasCustomData(true))
    {
        auto stream = Util::CreateMemoryStream();
        auto writer = Util::CreateStreamWriter(stream, false);
        if (writer && SaveCustomData(*writer) && stream->GetSize() > 0)
        {
            saver.SaveUint8(1);
            saver.SaveMultibyteUint32(stream->GetSize());
            saver.SaveBytes(stream->GetData(), stream->GetSize());
            wroteCustomData = true;
        }
    }
    if (!wroteCustomData)
    {
        saver.SaveUint8(0);
    }
    return saver.EndChunk() && !saver.HasFailed();
}

bool CRttiClass::Load(CGameLoader& loader, const SLoadContext& context)
{
    static const char* const kFunction = "ox::CRttiClass::Load";
    uint8_t version = 0;
    if (!loader.OpenChunk(TYPEINFO_CHUNK_ID, version))
    {
        return false;
    }
    if (version != kClassChunkVersion)
    {
        loader.EndChunk();
        return false;
    }
    uint32_t fieldCount = 0;
    uint32_t triggerWord = 0;
    if (!loader.LoadMultibyteUint32(fieldCount) || !loader.LoadMultibyteUint32(triggerWord))
    {
        return false;
    }
    m_BoolFields = 0;
    if ((triggerWord & 1) && !loader.LoadUint32(m_BoolFields))
    {
        return false;
    }
    const uint32_t triggerCount = triggerWord >> 1;
    // Every field record and trigger record takes at least two bytes.
    if (fieldCount > loader.GetRemaining() / 2 || triggerCount > loader.GetRemaining() / 2)
    {
        loader.Fail("a class chunk counts more records than it holds");
        return false;
    }
    for (uint32_t i = 0; i < fieldCount; ++i)
    {
        if (!LoadField(loader))
            return false;
    }
    // Binding a connection looks its target up in the object table: one lock
    // for all of the object's connections instead of one each.
    std::optional<ScopedLock> tableLock;
    if (triggerCount != 0)
    {
        tableLock.emplace(ObjectTable::GetLock());
    }
    for (uint32_t i = 0; i < triggerCount; ++i)
    {
        std::string savedName;
        std::shared_ptr<CTriggerDef> definition = loader.LoadTriggerDef(&savedName);
        uint32_t connections = 0;
        if (!loader.LoadMultibyteUint32(connections) || connections > loader.GetRemaining())
        {
            loader.Fail("a trigger counts more connections than its chunk holds");
            return false;
        }
        std::shared_ptr<CTrigger> trigger = definition ? GetOrCreateTrigger(definition) : nullptr;
        if (!trigger)
        {
            OX_LOG_WARNING(kFunction, 0, "Trigger %s::%s not found during load", GetClassName(),
                           savedName.c_str());
        }
        else
        {
            trigger->ClearConnections();
        }
        for (uint32_t c = 0; c < connections; ++c)
        {
            uint8_t empty = 1;
            if (!loader.LoadUint8(empty))
                return false;
            std::shared_ptr<FunctionBase> connection = trigger ? trigger->AddConnection() : nullptr;
            if (empty)
                continue;
            VELL_GUID target;
            if (!loader.LoadGUID(target))
                return false;
            std::shared_ptr<CFunctionDef> function = loader.LoadFunctionDef();
            if (loader.HasFailed())
                return false;
            if (connection)
                connection->BindLoaded(function, context.Resolve(target));
        }
    }
    tableLock.reset();
    uint8_t hasCustomData = 0;
    if (!loader.LoadUint8(hasCustomData))
    {
        return false;
    }
    if (hasCustomData > 1)
    {
        loader.Fail("an invalid custom-data mark");
        return false;
    }
    if (hasCustomData == 1)
    {
        uint32_t size = 0;
        if (!loader.LoadMultibyteUint32(size) || size > loader.GetRemaining())
        {
            loader.Fail("custom data runs past its chunk");
            return false;
        }
        auto stream = Util::CreateMemoryStream(size, true, nullptr);
        if (!stream || !loader.LoadBytes(stream->GetData(), size))
        {
            return false;
        }
        auto reader = Util::CreateStreamReader(stream, false);
        if (reader)
        {
            LoadCustomData(*reader, context);
        }
    }
    return loader.EndChunk();
}
} // namespace ox
