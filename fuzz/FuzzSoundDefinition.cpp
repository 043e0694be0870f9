// Loads arbitrary bytes as a sound definition (".snd"): the XML node tree,
// then the sound tree's loader; a loaded tree is copied both ways, played for
// a few frames without an audio device and saved again.

#include "Audio/SoundInstance.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Utilities/Random.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ox;
    auto stream = Util::CreateMemoryStream(data, uint32_t(size), false, true, "fuzz.snd");
    auto document = LoadXMLNode(Util::CreateStreamReader(stream, true));
    if (!document)
        return 0;
    auto definition = std::make_shared<CSoundInstance>();
    if (!definition->LoadFromXml(document.get()))
        return 0;
    Util::SeedRandom(uint32_t(size));
    for (bool share : {false, true})
    {
        auto copy = definition->Clone(share);
        copy->Play();
        for (int frame = 0; frame < 8; ++frame)
            copy->Update(0.25f);
        copy->FadeVolume(0.5f, 0.0f);
        copy->MovePan(-1.0f, 0.3f);
        copy->ForceEnd();
        copy->Update(0.0f);
        copy->Update(0.5f);
    }
    auto saved = CreateXMLNode();
    saved->SetName("CSoundInstance");
    definition->SaveToXml(saved.get());
    return 0;
}
