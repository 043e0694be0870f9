// Reads arbitrary bytes as a dictionary spreadsheet. What loads is written
// back and read again, which must give the same entries (texts made only of
// white space read as empty, so they are left out of the comparison), and is
// then handed to a locale system whose every key is translated, so that the
// reference expansion meets arbitrary texts too.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Localization/DictionaryXml.h"
#include "Localization/ILocaleEditor.h"
#include "Localization/ILocaleSystem.h"
#include "Localization/LocaleFactories.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
bool IsBlank(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x20)
            return false;
    return true;
}

// Only entries whose key and text both survive a round trip unchanged.
ox::TextMap Comparable(const ox::TextMap& entries)
{
    ox::TextMap out;
    for (const auto& [key, text] : entries)
        if (!IsBlank(key) && !IsBlank(text))
            out.emplace(key, text);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    auto stream = ox::Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "text.xml");
    ox::TextMap entries;
    if (!ox::ReadDictionaryXml(ox::Util::CreateStreamReader(stream, false), entries))
        return 0;

    auto saved = ox::Util::CreateMemoryStream("saved.xml");
    if (!ox::WriteDictionaryXml(ox::Util::CreateStreamWriter(saved, false), entries))
        __builtin_trap();
    saved->Seek(0, ox::STREAM_SEEK_BEGIN);
    ox::TextMap again;
    if (!ox::ReadDictionaryXml(ox::Util::CreateStreamReader(saved, false), again) ||
        Comparable(again) != Comparable(entries))
        __builtin_trap();

    static std::shared_ptr<ox::ILocaleSystem> s_System = ox::CreateLocaleSystem({});
    if (!s_System || !s_System->GetLocaleEditor()->ReplaceDictionary(entries))
        __builtin_trap();
    std::string text;
    for (const auto& [key, value] : entries)
    {
        s_System->Translate(key, text, {});
        s_System->IsDynamic(key);
    }
    ox::CodePointSet used;
    s_System->GetUsedCharacters(used);
    return 0;
}
