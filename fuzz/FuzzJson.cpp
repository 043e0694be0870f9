// Merges arbitrary bytes as JSON text into a JSON manager and reads back every
// quoted piece of the input as a key, in every way a key can be read.

#include "JSON/JSONManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
volatile size_t g_sink;

void ReadKey(const ox::IJSONManager& manager, std::string_view key)
{
    std::string text;
    if (manager.GetString(key, text))
        g_sink = g_sink + text.size();
    g_sink = g_sink + manager.GetStringRef(key).size();
    const uint32_t count = manager.GetArraySize(key);
    for (uint32_t i = 0; i <= count && i < 64; ++i)
        g_sink = g_sink + manager.GetArrayItemString(key, i, key).size();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ox::CJSONManager manager([] { return std::string("de"); }, "");
    if (!manager.InsertJsonData(text))
        return 0;
    // A second merge of the same text replaces every value it set.
    manager.InsertJsonData(text);

    size_t keys = 0;
    for (size_t open = text.find('"'); open != std::string_view::npos && keys < 64; ++keys)
    {
        const size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos)
            break;
        ReadKey(manager, text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return 0;
}
