// Loads arbitrary bytes as a binary chunked object file: the header, the
// member dictionary and a save chunk of class chunks of a reflected class
// with fields of several kinds and a trigger.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/TriggerDefImpl.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace ox
{
class CFuzzChunkTarget : public CRttiClass
{
    OX_RTTI_CLASS(CFuzzChunkTarget, CRttiClass)
public:
    int m_Number = 0;
    float m_Speed = 1.0f;
    std::string m_Text;
    VELL_GUID m_Guid;
    vec2 m_Position;
    std::vector<int> m_Numbers;
    std::vector<std::string> m_Texts;
    reference_ptr<CFuzzChunkTarget> m_Other;
    void Poke() {}
};

OX_RTTI_IMPLEMENT(CFuzzChunkTarget, "CFuzzChunkTarget", 0)

bool CFuzzChunkTarget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CFuzzChunkTarget, m_Number, "", "Number"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzChunkTarget, m_Speed, "Physics", "Speed"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzChunkTarget, m_Text, "", "Text"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzChunkTarget, m_Guid, "", "Guid"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzChunkTarget, m_Position, "", "Position"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzChunkTarget, m_Numbers, "", "Numbers"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzChunkTarget, m_Texts, "", "Texts"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzChunkTarget, m_Other, "", "Other"));
    type->AddFunction(MakeFunctionDef("Poke", &CFuzzChunkTarget::Poke, FF_CONSOLE));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPoke"));
    return true;
}
} // namespace ox

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = ox::CRTTISystem::Get()->_RegisterStaticTypes();
    if (!registered || size > std::numeric_limits<uint32_t>::max())
        return 0;
    auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz.bin");
    ox::CGameLoader loader;
    if (!loader.InitLoader(ox::Util::CreateStreamReader(stream, false)))
        return 0;
    uint8_t version = 0;
    if (!loader.OpenChunk(ox::SAVEGAME_CHUNK_ID, version))
        return 0;
    std::shared_ptr<ox::CRttiClass> object =
        ox::CFuzzChunkTarget::GetStaticTypeInfo()->CreateInstance(ox::VELL_GUID(), "fuzz");
    ox::SLoadContext context;
    while (object && !loader.HasFailed() && loader.GetRemaining() > 0 && object->Load(loader, context))
    {
    }
    loader.EndChunk();
    return 0;
}
