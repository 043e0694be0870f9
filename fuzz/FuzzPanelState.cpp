// Reads arbitrary bytes as a panel's saved animation state. Only a block of
// id 1 and four bytes is taken; any other block is skipped whole, and the
// reader must never be placed past the data's end.

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/RttiClass.h"
#include "Widgets/Panel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, nullptr);
    auto reader = ox::Util::CreateStreamReader(stream, false);
    if (!reader)
        return 0;
    auto panel = std::make_shared<ox::CPanel>();
    panel->LoadCustomData(*reader, ox::SLoadContext{});
    if (stream->Tell() > stream->GetSize())
        std::abort();
    panel->CreateImage();
    return 0;
}
