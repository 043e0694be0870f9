// Reads arbitrary bytes as the alias file "aliasmap.txt", through the class
// registry as LoadCustomTypes does, then looks every alias up. Every entry
// that parsed must be in the registry's map, so the lookups go through the
// alias branch with arbitrary names.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/AliasMapFile.h"
#include "RTTI/RttiSystem.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ox::CRTTISystem* registry = ox::CRTTISystem::Get();
    if (!registry)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    registry->SetDataFileOpener(
        [&text](const std::string&)
        {
            return ox::Util::CreateStreamReader(
                ox::Util::CreateMemoryStream(text.data(), uint32_t(text.size()), false, false, nullptr),
                false);
        });
    registry->LoadAliasMap();

    std::map<std::string, std::string> aliases;
    std::string error;
    ox::ParseAliasMap(text, aliases, error);
    for (const auto& [name, value] : aliases)
    {
        registry->FindTypeByName(name, true);
        registry->FindTypeByName(value, false);
    }
    registry->SetDataFileOpener(nullptr);
    registry->LoadAliasMap();
    return 0;
}
