// Runs arbitrary bytes as one console line against the console's command
// classes, with arbitrary bytes as the alias file "aliasmap.txt". The input
// is the line, a zero byte, then the alias file. Lines that would end the
// process or take memory on purpose ("crashgame", "mem.leak",
// "mem.testfree") are skipped: they do what they are for.

#include "Console/CommandClasses.h"
#include "Console/Exec.h"
#include "RTTI/RttiCmdLine.h"
#include "RTTI/RttiSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
bool Register()
{
    // Referencing every command class keeps their registrations linked.
    ox::exec::GetStaticTypeInfoRaw();
    ox::CAchievementsExec::GetStaticTypeInfoRaw();
    ox::CMemExec::GetStaticTypeInfoRaw();
    ox::CSynergyExec::GetStaticTypeInfoRaw();
    ox::CMusicExec::GetStaticTypeInfoRaw();
    ox::CRTTISystemExec::GetStaticTypeInfoRaw();
    ox::CRendererExec::GetStaticTypeInfoRaw();
    ox::CSoundExec::GetStaticTypeInfoRaw();
    return ox::CRTTISystem::Get()->_RegisterStaticTypes();
}

bool IsSkipped(const std::string& line)
{
    ox::CRttiTokenizer tokenizer(line);
    ox::SRttiToken token;
    for (int i = 0; i < 3 && tokenizer.NextToken(token); ++i)
    {
        if (token.m_Text == "crashgame" || token.m_Text == "leak" || token.m_Text == "testfree")
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = Register();
    if (!registered)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, size);
    const size_t lineSize = zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : size;
    const std::string line(bytes, lineSize);
    const std::string aliases = zero ? std::string(bytes + lineSize + 1, size - lineSize - 1) : std::string();
    if (IsSkipped(line))
        return 0;

    ox::SRttiConsoleServices services;
    services.m_GetFileSize = [&aliases](const char*) -> int64_t
    { return static_cast<int64_t>(aliases.size()); };
    services.m_ReadFile = [&aliases](const char*, char* buffer, size_t count)
    {
        if (count > aliases.size())
            return false;
        std::memcpy(buffer, aliases.data(), count);
        return true;
    };
    ox::CRttiCmdLine::ExecuteCommand(line, {}, services);
    return 0;
}
