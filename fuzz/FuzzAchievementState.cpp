// Loads arbitrary bytes as a user's achievement state file (".ach"): the XML
// document of the achievements hierarchy, read the way the achievements entry
// reads the file and its backup. What loaded is saved again.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/RttiCommon.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace
{
bool RegisterStateClasses()
{
    // The classes a state file may name; the archives are not linked whole.
    if (!ox::CHierarchyObject::GetStaticTypeInfoRaw() || !ox::CHierarchyRoot::GetStaticTypeInfoRaw() ||
        !ox::CProject_Achievements::GetStaticTypeInfoRaw())
        return false;
    return ox::CRTTISystem::Get()->_RegisterStaticTypes();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = RegisterStateClasses();
    if (!registered || size > std::numeric_limits<uint32_t>::max())
        return 0;
    auto file = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz.ach");
    if (!file)
        return 0;
    auto entry = std::make_shared<ox::CProject_Achievements>();
    std::shared_ptr<ox::CHierarchy> state = ox::CHierarchy::Create("achievements");
    entry->SetHierarchy(state);
    if (entry->LoadStateFrom(*file))
    {
        auto saved = ox::Util::CreateMemoryStream("saved.ach");
        state->SaveToXmlStream(ox::Util::CreateStreamWriter(saved, false));
    }
    return 0;
}
