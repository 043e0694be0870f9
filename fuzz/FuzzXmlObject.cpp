// Parses arbitrary bytes as an XML document with the engine's node tree and
// loads it as the "SCHEMA" element of a reflected object with fields of
// several kinds, triggers, functions to connect them to and custom data; then
// saves the object again, so that whatever was loaded is also written.

#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/GameTextSaver.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/TriggerDefImpl.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CFuzzXmlTarget : public CRttiClass
{
    OX_RTTI_CLASS(CFuzzXmlTarget, CRttiClass)
public:
    bool HasCustomData(bool) const override { return !m_Blob.empty(); }
    bool SaveCustomData(IStreamWriter& writer) override
    {
        return writer.Write(m_Blob.data(), uint32_t(m_Blob.size())) == m_Blob.size();
    }
    bool LoadCustomData(IStreamReader& reader, const SLoadContext&) override
    {
        const std::string bytes = reader.ReadToEnd();
        m_Blob.assign(bytes.begin(), bytes.end());
        return true;
    }

    int m_Number = 0;
    float m_Speed = 1.0f;
    std::string m_Text;
    VELL_GUID m_Guid;
    vec2 m_Position;
    std::vector<int> m_Numbers;
    std::vector<std::string> m_Texts;
    reference_ptr<CFuzzXmlTarget> m_Other;
    int m_Locked = 0;
    std::vector<uint8_t> m_Blob;
    void Poke() {}
    void Take(int) {}
};

OX_RTTI_IMPLEMENT(CFuzzXmlTarget, "CFuzzXmlTarget", 0)

bool CFuzzXmlTarget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Number, "", "Number"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Speed, "Physics", "Speed"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Text, "", "Text"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Guid, "", "Guid"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Position, "A.B", "Position"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Numbers, "", "Numbers"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Texts, "", "Texts"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Other, "", "Other"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzXmlTarget, m_Locked, "", "Locked")
                   << FieldFlags{CFF_NO_XML_ASSIGN});
    type->AddFunction(MakeFunctionDef("Poke", &CFuzzXmlTarget::Poke, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Take", &CFuzzXmlTarget::Take, FF_CONSOLE));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPoke"));
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnValue"));
    return true;
}
} // namespace ox

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ox;
    static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
    // A live connection target: the GUID the seeds connect to.
    static const std::shared_ptr<CRttiClass> target = []
    {
        VELL_GUID guid;
        guid.m_guid.Data1 = 0xF022;
        auto object = CFuzzXmlTarget::GetStaticTypeInfo()->CreateInstance(guid, "target");
        if (object)
            ObjectTable::Register(*object);
        return object;
    }();
    if (!registered || !target || size > 1u << 20)
        return 0;

    auto stream = Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "fuzz.xml");
    auto node = CreateXMLNode();
    if (!node->LoadXMLFile(Util::CreateStreamReader(stream, false)))
        return 0;
    std::shared_ptr<CRttiClass> object =
        CFuzzXmlTarget::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "fuzz");
    if (!object)
        return 0;
    SLoadContext context;
    context.m_CounterWord = 3;
    context.m_GroupChooser = [size](const std::vector<std::string_view>& groups)
    { return groups.empty() ? -1 : static_cast<int>(size % (groups.size() + 2)) - 1; };
    object->Load(*node, context);

    CGameTextSaver saver;
    auto root = CreateXMLNode();
    root->SetName("MAP");
    if (!saver.InitTextSaver(*root))
        __builtin_trap();
    auto schema = root->AddChild();
    schema->SetName("SCHEMA");
    object->Save(*schema, &saver);
    if (!saver.CloseTextSave())
        __builtin_trap();
    return 0;
}
