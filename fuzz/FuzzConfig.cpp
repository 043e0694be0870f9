// Reads arbitrary bytes as the configuration file. The configuration opens its
// file by name only, so the bytes are served by an in-memory storage of the
// file layer ("local:"), and nothing touches the disk. Every key that the
// input's NAME attributes can form is read back in each type and checked
// against the C library's readings of its text, then written and read again.

#include "Config/Config.h"
#include "File/Generic/IStorage.h"
#include "IO/IStream.h"
#include "Platform/Platform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// One read-only file over the bytes of the current input.
class CInputFile final : public ox::VirtualFileSystem::IFile
{
public:
    explicit CInputFile(std::string_view bytes) : m_Bytes(bytes) {}

    void Close() override { m_Bytes = {}; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override { return static_cast<uint32_t>(m_Bytes.size()); }
    bool IsEof() override { return m_Position >= m_Bytes.size(); }
    bool Seek(int32_t offset, int origin) override
    {
        const int64_t base = origin == ox::STREAM_SEEK_CURRENT ? int64_t(m_Position)
                             : origin == ox::STREAM_SEEK_END   ? int64_t(m_Bytes.size())
                                                               : 0;
        if (base + offset < 0 || base + offset > int64_t(m_Bytes.size()))
            return false;
        m_Position = size_t(base + offset);
        return true;
    }
    uint32_t Tell() override { return static_cast<uint32_t>(m_Position); }
    int32_t ReadByte() override
    {
        return m_Position < m_Bytes.size() ? static_cast<unsigned char>(m_Bytes[m_Position++]) : -1;
    }
    int32_t WriteByte(uint8_t) override { return -1; }
    uint32_t Read(void* destination, uint32_t count) override
    {
        const size_t got = std::min<size_t>(count, m_Bytes.size() - std::min(m_Position, m_Bytes.size()));
        if (got > 0)
            std::memcpy(destination, m_Bytes.data() + m_Position, got);
        m_Position += got;
        return static_cast<uint32_t>(got);
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }

private:
    std::string_view m_Bytes;
    size_t m_Position = 0;
};

// Serves the input as "fuzz.vell" for reading; nothing else exists.
class CInputStorage final : public ox::VirtualFileSystem::IStorage
{
public:
    std::string_view m_Input;

    bool CreateDirectory(const std::string&) override { return false; }
    bool Remove(const std::string&) override { return false; }
    std::unique_ptr<ox::VirtualFileSystem::IFile> Open(const std::string& path, uint32_t mode) override
    {
        constexpr std::string_view kName = "fuzz.vell";
        if (mode != 0 || path.size() < kName.size() ||
            path.compare(path.size() - kName.size(), kName.size(), kName))
            return nullptr;
        return std::make_unique<CInputFile>(m_Input);
    }
};

// The NAME attributes of the input, in order.
std::vector<std::string> Names(std::string_view text)
{
    std::vector<std::string> names;
    for (size_t at = text.find("NAME="); at != std::string_view::npos && names.size() < 32;
         at = text.find("NAME=", at + 1))
    {
        const size_t open = at + 5;
        if (open >= text.size() || (text[open] != '"' && text[open] != '\''))
            continue;
        const size_t close = text.find(text[open], open + 1);
        if (close == std::string_view::npos)
            break;
        names.emplace_back(text.substr(open + 1, close - open - 1));
    }
    return names;
}

// The keys a nesting of those names can give: each name alone, after the one
// before it, and after all before it.
std::vector<std::string> Keys(const std::vector<std::string>& names)
{
    std::vector<std::string> keys{"WIDESCREEN"};
    std::string chain;
    for (size_t i = 0; i < names.size(); ++i)
    {
        keys.push_back(names[i]);
        if (i > 0)
            keys.push_back(names[i - 1] + '.' + names[i]);
        chain = i == 0 ? names[i] : chain + '.' + names[i];
        keys.push_back(chain);
    }
    return keys;
}

bool SameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

void CheckKey(ox::CConfig& config, const std::string& key)
{
    std::string text;
    int integer = 12345;
    double number = 0.5;
    float single = 0.25f;
    bool flag = true;
    const bool present = config.GetString(key, text);
    Expect(config.GetInt(key, integer) == present && config.GetDouble(key, number) == present &&
           config.GetFloat(key, single) == present && config.GetBool(key, flag) == present);
    if (!present)
    {
        Expect(integer == 12345 && number == 0.5 && single == 0.25f && flag);
        return;
    }
    Expect(!text.empty());
    // The readings atol and atof would give (the fuzzer runs in the "C" locale),
    // with the integer clamped to the int range.
    const long long wide = std::strtoll(text.c_str(), nullptr, 10);
    Expect(integer == static_cast<int>(std::clamp<long long>(wide, INT_MIN, INT_MAX)));
    Expect(flag == (integer != 0));
    Expect(SameDouble(number, std::strtod(text.c_str(), nullptr)));

    config.SetInt(key, integer);
    int integerAgain = 0;
    Expect(config.GetInt(key, integerAgain) && integerAgain == integer);
    // Written with three decimals: read back within half a thousandth.
    config.SetFloat(key, number);
    double numberAgain = 0;
    Expect(config.GetDouble(key, numberAgain));
    Expect(SameDouble(numberAgain, number) ||
           std::fabs(numberAgain - number) <= 0.0005 + std::fabs(number) * 1e-15);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    static CInputStorage s_Storage;
    ox::Util::SetHttpStorage(&s_Storage);
    s_Storage.m_Input = std::string_view(reinterpret_cast<const char*>(data), size);
    ox::CConfig config("local:fuzz");
    for (const std::string& key : Keys(Names(s_Storage.m_Input)))
        CheckKey(config, key);
    config.GetDefaultWidth();
    ox::Util::SetHttpStorage(nullptr);
    return 0;
}
