// Loads arbitrary bytes as a binary hierarchy file (".vellbin"): the LZ4
// container, the chunked format's header and member dictionary, the save-root
// chunk with its GUID list and the nested object records. The bytes are
// loaded as a whole hierarchy and once more under a parent (the file's root
// skipped); what loaded is saved again.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Lz4.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
// An object with fields of several kinds, a reference, custom data and a
// trigger whose connections name other objects of the file.
class CFuzzHierarchyNode : public CHierarchyObject
{
    OX_RTTI_CLASS(CFuzzHierarchyNode, CHierarchyObject)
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
    void Ping() {}

    int m_Number = 0;
    float m_Speed = 1.0f;
    std::string m_Text;
    std::vector<std::string> m_Texts;
    reference_ptr<CHierarchyObject> m_Target;
    std::string m_Custom;
};

OX_RTTI_IMPLEMENT(CFuzzHierarchyNode, "CFuzzHierarchyNode", 0)

bool CFuzzHierarchyNode::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CFuzzHierarchyNode, m_Number, "", "Number"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzHierarchyNode, m_Speed, "Physics", "Speed"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzHierarchyNode, m_Text, "", "Text"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzHierarchyNode, m_Texts, "", "Texts"));
    type->AddField(OX_RTTI_FIELD(type, CFuzzHierarchyNode, m_Target, "", "Target"));
    type->AddFunction(MakeFunctionDef("Ping", &CFuzzHierarchyNode::Ping));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    return true;
}

namespace
{
bool Register()
{
    // The classes a file may name; the archives are not linked whole.
    if (!CHierarchyObject::GetStaticTypeInfoRaw() || !CHierarchyRoot::GetStaticTypeInfoRaw())
        return false;
    return CRTTISystem::Get()->_RegisterStaticTypes();
}

// The file's objects under a parent: the loader over the unpacked bytes.
void LoadUnderParent(const std::shared_ptr<MemoryStream>& file)
{
    std::shared_ptr<MemoryStream> unpacked = Util::DecompressStream(file, nullptr);
    std::shared_ptr<IStreamReader> reader = unpacked ? Util::CreateStreamReader(unpacked, false) : nullptr;
    CGameLoader loader;
    if (!reader || !loader.InitLoader(reader))
        return;
    std::shared_ptr<CHierarchy> host = CHierarchy::Create("host");
    std::shared_ptr<CHierarchyObject> slot = host->CreateObject("slot", "CHierarchyObject", host->GetRoot());
    if (slot)
        host->LoadFromStream(loader, slot);
}
} // namespace
} // namespace ox

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = ox::Register();
    if (!registered || size > std::numeric_limits<uint32_t>::max())
        return 0;
    auto file = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz.vellbin");
    if (!file)
        return 0;
    {
        std::shared_ptr<ox::CHierarchy> hierarchy = ox::CHierarchy::Create("fuzz");
        ox::SHierarchyLoadParams params;
        params.m_KeepReplacer = true;
        if (hierarchy->LoadFromStream(ox::Util::CreateStreamReader(file, false), true, params) &&
            hierarchy->HasRoot())
        {
            // What was loaded must save again.
            auto saved = ox::Util::CreateMemoryStream("saved.vellbin");
            if (auto writer = ox::Util::CreateStreamWriter(saved, false))
                hierarchy->SaveToStream(*writer);
        }
    }
    if (file->Seek(0, ox::STREAM_SEEK_BEGIN))
        ox::LoadUnderParent(file);
    return 0;
}
