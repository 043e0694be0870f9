// The direct stream form of a reflected object: one self-describing record
// that names its fields and triggers by their texts, so that it needs no
// dictionary, and that still reads the records of older writers.
//
// Version 2 object record, after its header: u16 field count, u16 trigger
// word (bit 15: the bool-fields word follows; bits 0-14: trigger count), the
// u32 bool-fields word, the field records (kind 3), the trigger entries (a
// name string and a trigger record each) and the custom data (u32 size and
// bytes). Version 1: u16 field count, the field records, u16 trigger count
// and the trigger entries.
//
// Kind 3 field record, after its header: u32 reserved, the full field name,
// u8 saved type code, the value in the field's binary form. Kind 1: the group
// and the name (see LoadLegacyField for their order), a third string, u8
// legacy type code, u8 flags, the value.

#include "FunctionInfo/Trigger.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/RttiClass.h"
#include "RTTI/StreamRecord.h"
#include "Utilities/Log.h"

#include <string>

namespace ox
{
namespace
{
constexpr uint8_t kObjectVersion = 2;
constexpr uint8_t kLegacyObjectVersion = 1;
constexpr uint8_t kFieldKind = 3;
constexpr uint8_t kLegacyFieldKind = 1;
constexpr uint16_t kBoolFieldsBit = 0x8000;
constexpr uint32_t kMaxTriggerEntries = 0x7FFF;
// Legacy field records with this flag were not meant to be loaded.
constexpr uint8_t kLegacyNotLoaded = 0x04;
constexpr uint32_t kVectorKind = 0x80;
// The variant kinds that the low four bits of a legacy type code stood for.
constexpr uint8_t kLegacyKinds[16] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 14, 15, 1};

const char* const kClassLoadFunction = "ox::CRttiClass::Load";
const char* const kSaveFunction = "ox::CRttiClass::Save";

// Reads one object record's body into the object. A damaged nested record is
// reported and passed over (the next one starts at its end); only when the
// body's own layout breaks does reading stop. The result tells whether every
// record was sound; fields, triggers and functions that the running classes
// no longer have are skipped without making it false.
class CObjectRecordLoader
{
public:
    CObjectRecordLoader(CRttiClass& object, const CClassTypeInfo& type, const SLoadContext& context)
        : m_Object(object), m_Type(type), m_Context(context)
    {
    }

    bool LoadCurrent(rtti::CByteCursor body)
    {
        uint16_t fieldCount = 0;
        uint16_t triggerWord = 0;
        uint32_t boolFields = 0;
        if (!body.ReadU16(fieldCount) || !body.ReadU16(triggerWord) ||
            ((triggerWord & kBoolFieldsBit) && !body.ReadU32(boolFields)))
        {
            return Broken("its counts are cut off");
        }
        // A record without the word was written for an object whose word was 0.
        m_Object.BoolFields() = boolFields;
        if (!LoadFields(body, fieldCount) || !LoadTriggers(body, triggerWord & ~kBoolFieldsBit) ||
            !LoadCustomData(body))
        {
            return false;
        }
        return Finish(body);
    }

    bool LoadLegacy(rtti::CByteCursor body)
    {
        uint16_t fieldCount = 0;
        if (!body.ReadU16(fieldCount))
            return Broken("its field count is cut off");
        if (!LoadFields(body, fieldCount))
            return false;
        uint16_t triggerCount = 0;
        if (!body.ReadU16(triggerCount))
            return Broken("its trigger count is cut off");
        if (!LoadTriggers(body, triggerCount))
            return false;
        return Finish(body);
    }

private:
    bool Broken(const char* what)
    {
        OX_LOG_ERROR(kClassLoadFunction, 0, "Corrupt record of a %s object: %s", m_Type.GetName().c_str(),
                     what);
        return false;
    }

    bool Finish(const rtti::CByteCursor& body)
    {
        if (body.GetRemaining() != 0)
        {
            OX_LOG_ERROR(kClassLoadFunction, 0, "The record of a %s object holds %u bytes more than it names",
                         m_Type.GetName().c_str(), body.GetRemaining());
            return false;
        }
        return m_Sound;
    }

    bool LoadFields(rtti::CByteCursor& body, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            rtti::SStreamRecordHeader header;
            rtti::CByteCursor record;
            if (!body.TakeRecord(header, record))
                return Broken("a field record's size does not fit in it");
            if (header.m_Id != FIELD_CHUNK_ID ||
                (header.m_Version != kFieldKind && header.m_Version != kLegacyFieldKind))
            {
                OX_LOG_ERROR(kClassLoadFunction, 0, "Wrong file chunk %d,%d", header.m_Id, header.m_Version);
                m_Sound = false;
                continue;
            }
            if (header.m_Version == kFieldKind)
                LoadField(record);
            else
                LoadLegacyField(record);
        }
        return true;
    }

    void LoadField(rtti::CByteCursor record)
    {
        uint32_t reserved = 0;
        std::string_view name;
        uint8_t typeCode = 0;
        if (!record.ReadU32(reserved) || !record.ReadString(name) || !record.ReadU8(typeCode))
        {
            OX_LOG_ERROR(kClassLoadFunction, 0, "A field record of a %s object is cut off",
                         m_Type.GetName().c_str());
            m_Sound = false;
            return;
        }
        CClassField* field = m_Type.FindFieldRaw(name);
        if (!field || !field->IsBinStorageAllowed())
            return;
        if (typeCode != (field->GetSavedTypeCode() & 0xFF))
        {
            ReportIncompatible(*field);
            return;
        }
        ReadValue(*field, record, false);
    }

    // Older writers were not consistent about which of the first two strings
    // is the group: a record that names no field as (group, name) is tried
    // as (name, group).
    void LoadLegacyField(rtti::CByteCursor record)
    {
        std::string_view group;
        std::string_view name;
        std::string_view unused;
        uint8_t typeCode = 0;
        uint8_t flags = 0;
        if (!record.ReadString(group) || !record.ReadString(name) || !record.ReadString(unused) ||
            !record.ReadU8(typeCode) || !record.ReadU8(flags))
        {
            OX_LOG_ERROR(kClassLoadFunction, 0, "A field record of a %s object is cut off",
                         m_Type.GetName().c_str());
            m_Sound = false;
            return;
        }
        if (flags & kLegacyNotLoaded)
            return;
        std::shared_ptr<CClassField> field = m_Type.FindMemberByName(group, name);
        if (!field)
            field = m_Type.FindMemberByName(name, group);
        if (!field || !field->IsBinStorageAllowed())
            return;
        const uint32_t kind = kLegacyKinds[typeCode & 0x0F] | (typeCode & kVectorKind);
        if (kind == field->GetVariantKind())
            ReadValue(*field, record, false);
        else if (field->IsVector() && (field->GetVariantKind() & ~kVectorKind) == kind)
            ReadValue(*field, record, true); // an older class had a single value here
        else
            ReportIncompatible(*field);
    }

    void ReportIncompatible(const CClassField& field)
    {
        OX_LOG_ERROR(kClassLoadFunction, 0, "Incompatible type for %s::%s field - can't load",
                     m_Type.GetName().c_str(), field.GetName().c_str());
    }

    // The descriptor reads from the value's bytes only, whatever it makes of
    // them.
    void ReadValue(CClassField& field, const rtti::CByteCursor& value, bool pushBack)
    {
        std::shared_ptr<IStreamReader> reader =
            rtti::CreateSpanReader(value.GetCurrent(), value.GetRemaining());
        if (!reader)
        {
            m_Sound = false;
            return;
        }
        const uint32_t read =
            pushBack ? field.PushBackFromBinary(&m_Object, *reader) : field.SetFromBinary(&m_Object, *reader);
        if (read != value.GetRemaining())
        {
            OX_LOG_ERROR(kClassLoadFunction, 0, "Field %s::%s read %u of the %u bytes of its value",
                         m_Type.GetName().c_str(), field.GetName().c_str(), read, value.GetRemaining());
            m_Sound = false;
        }
    }

    bool LoadTriggers(rtti::CByteCursor& body, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            std::string_view name;
            rtti::SStreamRecordHeader header;
            rtti::CByteCursor record;
            if (!body.ReadString(name))
                return Broken("a trigger name runs past it");
            if (!body.TakeRecord(header, record))
                return Broken("a trigger record's size does not fit in it");
            std::shared_ptr<CTrigger> trigger = m_Object.GetOrCreateTrigger(name);
            if (!trigger)
            {
                OX_LOG_WARNING(kClassLoadFunction, 0, "Trigger %s::%s not found during load",
                               m_Type.GetName().c_str(), std::string(name).c_str());
                continue;
            }
            if (!rtti::LoadTriggerRecord(*trigger, header, record, m_Context))
                m_Sound = false;
        }
        return true;
    }

    bool LoadCustomData(rtti::CByteCursor& body)
    {
        uint32_t size = 0;
        if (!body.ReadU32(size))
            return Broken("its custom-data size is cut off");
        if (size > body.GetRemaining())
            return Broken("its custom data runs past it");
        if (size > 0)
        {
            std::shared_ptr<IStreamReader> reader = rtti::CreateSpanReader(body.GetCurrent(), size);
            if (!reader || !m_Object.LoadCustomData(*reader, m_Context))
            {
                OX_LOG_ERROR(kClassLoadFunction, 0, "The custom data of a %s object did not load",
                             m_Type.GetName().c_str());
                m_Sound = false;
            }
            body.Skip(size);
        }
        return true;
    }

    CRttiClass& m_Object;
    const CClassTypeInfo& m_Type;
    const SLoadContext& m_Context;
    bool m_Sound = true;
};

bool SaveFieldRecord(rtti::CStreamRecordOut& out, const CRttiClass& object, const CClassField& field)
{
    OX_ASSERT(field.GetSavedTypeCode() <= 0xFF);
    const uint32_t start = out.BeginRecord(FIELD_CHUNK_ID, kFieldKind);
    out.U32(0);
    out.String(field.GetFullName());
    out.U8(static_cast<uint8_t>(field.GetSavedTypeCode()));
    if (!out.IsOk())
        return false;
    const uint32_t before = out.Tell();
    const uint32_t written = field.SaveToBinary(&object, out.GetWriter());
    if (out.Tell() - before != written)
        out.Fail();
    out.EndRecord(start);
    return out.IsOk();
}
} // namespace

bool CRttiClass::Save(IStreamWriter& writer, uint32_t& bytes)
{
    bytes = 0;
    rtti::CStreamRecordOut out(writer);
    const uint32_t start = out.BeginRecord(TYPEINFO_CHUNK_ID, kObjectVersion);
    out.U16(0);
    out.U16(0);
    if (m_BoolFields != 0)
        out.U32(m_BoolFields);

    const std::vector<CClassField*> fields = CollectFieldsToSave(true);
    if (fields.size() > UINT16_MAX)
    {
        OX_LOG_ERROR(kSaveFunction, 0, "%s: %zu fields are more than a record can hold", GetClassName(),
                     fields.size());
        out.Fail();
    }
    for (const CClassField* field : fields)
    {
        if (!out.IsOk() || !SaveFieldRecord(out, *this, *field))
            break;
    }

    uint32_t triggers = 0;
    for (std::shared_ptr<CTrigger> trigger = m_Triggers.GetFirst(); trigger && out.IsOk();
         trigger = trigger->GetNext())
    {
        if (trigger->GetConnectionCount() == 0 || !trigger->GetDef())
            continue;
        if (triggers == kMaxTriggerEntries)
        {
            OX_LOG_ERROR(kSaveFunction, 0, "%s: more connected triggers than a record can hold",
                         GetClassName());
            out.Fail();
            break;
        }
        out.String(trigger->GetName());
        if (out.IsOk() && !trigger->SaveToStream(writer))
            out.Fail();
        ++triggers;
    }

    bool customData = false;
    if (out.IsOk() && HasCustomData(true))
    {
        auto stream = Util::CreateMemoryStream();
        auto custom = stream ? Util::CreateStreamWriter(stream, false) : nullptr;
        if (!custom || !SaveCustomData(*custom))
        {
            OX_LOG_ERROR(kSaveFunction, 0, "%s: the custom data can't be written", GetClassName());
            out.Fail();
        }
        else
        {
            out.U32(stream->GetSize());
            out.Bytes(stream->GetData(), stream->GetSize());
            customData = true;
        }
    }
    if (!customData)
        out.U32(0);

    const uint16_t triggerWord = static_cast<uint16_t>(triggers | (m_BoolFields != 0 ? kBoolFieldsBit : 0));
    out.PatchU16(start + rtti::kStreamRecordHeaderSize, static_cast<uint16_t>(fields.size()));
    out.PatchU16(start + rtti::kStreamRecordHeaderSize + 2, triggerWord);
    bytes = out.EndRecord(start);
    if (!out.IsOk())
    {
        bytes = out.Tell() - start;
        OX_LOG_ERROR(kSaveFunction, 0, "Can't write the record of a %s object", GetClassName());
        return false;
    }
    return true;
}

bool CRttiClass::Load(IStreamReader& reader, const SLoadContext& context, uint32_t& bytes)
{
    rtti::CStreamRecordIn record;
    bytes = 0;
    if (!record.Read(reader, "class", bytes))
        return false;
    const rtti::SStreamRecordHeader& header = record.GetHeader();
    if (header.m_Id != TYPEINFO_CHUNK_ID ||
        (header.m_Version != kObjectVersion && header.m_Version != kLegacyObjectVersion))
    {
        OX_LOG_ERROR(kClassLoadFunction, 0, "Wrong class chunk %d,%d", header.m_Id, header.m_Version);
        return false;
    }
    const CClassTypeInfo* type = GetTypeInfoRaw();
    if (!type)
    {
        OX_LOG_ERROR(kClassLoadFunction, 0, "An object without a class can't be loaded");
        return false;
    }
    CObjectRecordLoader loader(*this, *type, context);
    return header.m_Version == kObjectVersion ? loader.LoadCurrent(record.GetBody())
                                              : loader.LoadLegacy(record.GetBody());
}
} // namespace ox
