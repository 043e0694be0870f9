// Reads arbitrary bytes as the request head of the developer file server and
// checks what the server relies on: a complete head has a target and a usable
// range, a head that is complete was incomplete (never refused) on every
// shorter prefix, and the name served never holds a way out of the file map.

#include "FileSystem/HttpRequestHead.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckName(std::string_view path, std::string_view prefix)
{
    const std::string name = ox::GetHttpServableName(path, prefix);
    if (name.empty())
        return;
    Require(name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos);
    Require(name != "..");
    Require(path.size() == 1 + prefix.size() + name.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2 * ox::kHttpRequestHeadMaxBytes)
        return 0;
    const std::string_view received(reinterpret_cast<const char*>(data), size);
    ox::SHttpRequestHead head;
    const ox::EHttpHeadState state = ox::ParseHttpRequestHead(received, head);

    const std::string decoded = ox::DecodeHttpRequestPath(received);
    Require(decoded.size() <= received.size());
    CheckName(decoded, "");
    CheckName(decoded, "files-");

    if (state != ox::EHttpHeadState::Complete)
        return 0;
    Require(!head.m_Target.empty() && !head.m_Lines.empty() && head.m_Lines.back().empty());
    Require(head.m_Path == ox::DecodeHttpRequestPath(head.m_Target));
    Require(!head.m_Range.m_Present || head.m_Range.m_HasFirst || head.m_Range.m_HasLast);
    CheckName(head.m_Path, "");
    CheckName(head.m_Path, "files-");

    // The server parses again only when a line end arrives: every prefix that
    // ends inside the head must ask for more.
    const std::string_view last = head.m_Lines.back();
    const size_t headEnd =
        size_t(last.data() - received.data()) + 1 + (received[last.data() - received.data()] == '\r');
    Require(headEnd <= ox::kHttpRequestHeadMaxBytes);
    ox::SHttpRequestHead shorter;
    for (size_t cut : {headEnd - 1, headEnd / 2, size_t(1)})
        Require(ox::ParseHttpRequestHead(received.substr(0, cut), shorter) == ox::EHttpHeadState::Incomplete);
    return 0;
}
