// Loads arbitrary bytes as object records of the direct stream form, one after
// the other as an object hierarchy keeps them, each into a fresh instance of a
// reflected class with fields of several kinds, custom data and triggers
// whose connections may name a live object.

#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/TriggerDefImpl.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace ox
{
class CFuzzStreamTarget : public CRttiClass
{
    OX_RTTI_CLASS(CFuzzStreamTarget, CRttiClass)
public:
    bool HasCustomData(bool) const override { return !m_Custom.empty(); }
    bool SaveCustomData(IStreamWriter& writer) override
    {
        return writer.Write(m_Custom) == 4 + m_Custom.size();
    }
    bool LoadCustomData(IStreamReader& reader, const SLoadContext&) override
    {
        return reader.Read(m_Custom) == 4 + m_Custom.size();
    }
    void Poke() {}
    void Take(int) {}

    int m_Number = 0;
    float m_Speed = 1.0f;
    std::string m_Text;
    VELL_GUID m_Guid;
    vec3 m_Position;
    std::vector<int> m_Numbers;
    std::vector<std::string> m_Texts;
    reference_ptr<CFuzzStreamTarget> m_Other;
    std::string m_Custom;
};

OX_RTTI_IMPLEMENT(CFuzzStreamTarget, "CFuzzStreamTarget", 0)

bool CFuzzStreamTarget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CFuzzStreamTarget, m_Number, "", "Number"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzStreamTarget, m_Speed, "Physics", "Speed"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzStreamTarget, m_Text, "", "Text"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzStreamTarget, m_Guid, "", "Guid"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzStreamTarget, m_Position, "", "Position"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzStreamTarget, m_Numbers, "", "Numbers"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzStreamTarget, m_Texts, "", "Texts"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzStreamTarget, m_Other, "", "Other"));
    type->AddFunction(MakeFunctionDef("Poke", &CFuzzStreamTarget::Poke));
    type->AddFunction(MakeFunctionDef("Take", &CFuzzStreamTarget::Take));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPoke"));
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnValue"));
    return true;
}

namespace
{
// The object that the seeds' connections name.
std::shared_ptr<CRttiClass> CreateLiveTarget()
{
    VELL_GUID guid;
    guid.m_guid.Data1 = 0xF0220001;
    std::shared_ptr<CRttiClass> object =
        CFuzzStreamTarget::GetStaticTypeInfo()->CreateInstance(guid, "target");
    if (object)
        ObjectTable::Register(*object);
    return object;
}
} // namespace
} // namespace ox

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = ox::CRTTISystem::Get()->_RegisterStaticTypes();
    static const std::shared_ptr<ox::CRttiClass> target = registered ? ox::CreateLiveTarget() : nullptr;
    if (!target || size > std::numeric_limits<uint32_t>::max())
        return 0;
    auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz.bin");
    auto reader = ox::Util::CreateStreamReader(stream, false);
    ox::SLoadContext context;
    context.m_CounterWord = 1;
    while (reader && stream->Tell() < stream->GetSize())
    {
        std::shared_ptr<ox::CRttiClass> object =
            ox::CFuzzStreamTarget::GetStaticTypeInfo()->CreateInstance(ox::VELL_GUID(), "fuzz");
        uint32_t consumed = 0;
        if (!object)
            break;
        const bool loaded = object->Load(*reader, context, consumed);
        if (consumed == 0)
            break;
        // What was loaded must save again.
        if (loaded)
        {
            auto saved = ox::Util::CreateMemoryStream();
            auto writer = ox::Util::CreateStreamWriter(saved, false);
            uint32_t written = 0;
            if (writer)
                object->Save(*writer, written);
        }
    }
    return 0;
}
