// Reads arbitrary bytes with the lip-sync widget's four readers: the binary
// character file (".lipbcha"), the binary line file (".lipbtex"), the text
// line file (".liptext", XML) and the text character file. Counts and
// lengths in the binary forms must be held to the bytes present, and a map
// that a reader accepted must write back and read again to itself.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Widgets/Lipsync.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
template <class TMap, class TWrite, class TParse>
void CheckRewrite(const TMap& map, TWrite write, TParse parse)
{
    if (map.empty())
        return;
    auto stream = ox::Util::CreateMemoryStream();
    if (!write(ox::Util::CreateStreamWriter(stream, false), map))
        std::abort();
    TMap again;
    const std::string_view bytes(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    if (!parse(bytes, again) || again != map)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ox::CLipsync::CharacterMap character;
    if (ox::CLipsync::ParseCharacterBinary(bytes, character))
        CheckRewrite(character, &ox::CLipsync::WriteCharacterMap, &ox::CLipsync::ParseCharacterBinary);
    if (ox::CLipsync::ParseCharacterText(bytes, character))
        CheckRewrite(character, &ox::CLipsync::WriteCharacterMap, &ox::CLipsync::ParseCharacterBinary);
    ox::CLipsync::LineMap line;
    if (ox::CLipsync::ParseLineBinary(bytes, line))
        CheckRewrite(line, &ox::CLipsync::WriteLineMap, &ox::CLipsync::ParseLineBinary);
    if (ox::CLipsync::ParseLineText(bytes, line))
        CheckRewrite(line, &ox::CLipsync::WriteLineMap, &ox::CLipsync::ParseLineBinary);
    return 0;
}
