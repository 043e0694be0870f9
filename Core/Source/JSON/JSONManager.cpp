#include "JSON/JSONManager.h"

#include "IO/FileStream.h"
#include "IO/StreamFactories.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <picojson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

namespace ox
{
namespace
{
// Arrays and objects nest at most this deep: the parser recurses once per
// level, and so does destroying a value.
constexpr size_t kMaxDepth = 100;

const std::string kEmpty;

// What made a parse fail besides a syntax error.
struct SParseFailure
{
    bool TooDeep = false;
    bool NumberOutOfRange = false;
};

// picojson's own context caps array nesting but not object nesting, and
// throws on a number that overflows to infinity; this one fails the parse in
// the first case and records the second (picojson ignores what set_number
// answers).
class CBoundedParseContext
{
public:
    CBoundedParseContext(picojson::value* out, size_t depth, SParseFailure* failure)
        : m_pOut(out), m_Depth(depth), m_pFailure(failure)
    {
    }
    CBoundedParseContext(const CBoundedParseContext&) = delete;
    CBoundedParseContext& operator=(const CBoundedParseContext&) = delete;

    bool set_null()
    {
        *m_pOut = picojson::value();
        return true;
    }
    bool set_bool(bool b)
    {
        *m_pOut = picojson::value(b);
        return true;
    }
    bool set_number(double f)
    {
        if (!std::isfinite(f))
        {
            m_pFailure->NumberOutOfRange = true;
            return false;
        }
        *m_pOut = picojson::value(f);
        return true;
    }
    template <typename Iter> bool parse_string(picojson::input<Iter>& in)
    {
        *m_pOut = picojson::value(picojson::string_type, false);
        return picojson::_parse_string(m_pOut->get<std::string>(), in);
    }
    bool parse_array_start() { return Enter(picojson::array_type); }
    template <typename Iter> bool parse_array_item(picojson::input<Iter>& in, size_t)
    {
        picojson::array& items = m_pOut->get<picojson::array>();
        items.push_back(picojson::value());
        CBoundedParseContext item(&items.back(), m_Depth, m_pFailure);
        return picojson::_parse(item, in);
    }
    bool parse_array_stop(size_t)
    {
        ++m_Depth;
        return true;
    }
    bool parse_object_start() { return Enter(picojson::object_type); }
    template <typename Iter> bool parse_object_item(picojson::input<Iter>& in, const std::string& key)
    {
        picojson::object& members = m_pOut->get<picojson::object>();
        CBoundedParseContext member(&members[key], m_Depth, m_pFailure);
        return picojson::_parse(member, in);
    }
    bool parse_object_stop()
    {
        ++m_Depth;
        return true;
    }

private:
    bool Enter(int type)
    {
        if (m_Depth == 0)
        {
            m_pFailure->TooDeep = true;
            return false;
        }
        --m_Depth;
        *m_pOut = picojson::value(type, false);
        return true;
    }

    picojson::value* m_pOut;
    size_t m_Depth;
    SParseFailure* m_pFailure;
};

// A number as "%.f" when it is whole and below 2^53 in magnitude, else as
// "%.17g", independent of the C locale.
std::string NumberText(double number)
{
    char buffer[64];
    double whole;
    const bool integral = std::fabs(number) < 9007199254740992.0 && std::modf(number, &whole) == 0.0;
    const auto result =
        integral ? std::to_chars(buffer, buffer + sizeof(buffer), number, std::chars_format::fixed, 0)
                 : std::to_chars(buffer, buffer + sizeof(buffer), number, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::string TextForm(const picojson::value& value)
{
    if (value.is<std::string>())
        return value.get<std::string>();
    if (value.is<double>())
        return NumberText(value.get<double>());
    if (value.is<bool>())
        return value.get<bool>() ? "true" : "false";
    if (value.is<picojson::array>())
        return "array";
    if (value.is<picojson::object>())
        return "object";
    return "null";
}

// Lower-cased keys, values as their text forms; of two keys that lower-case
// alike the later in key order wins.
picojson::value NormalizeObject(const picojson::object& object)
{
    picojson::object normalized;
    for (const auto& [key, member] : object)
        normalized[Util::ToLowerUtf8(key)] = picojson::value(TextForm(member));
    return picojson::value(std::move(normalized));
}

picojson::value Normalize(const picojson::value& value)
{
    if (value.is<picojson::object>())
        return NormalizeObject(value.get<picojson::object>());
    if (value.is<picojson::array>())
    {
        picojson::array items;
        items.reserve(value.get<picojson::array>().size());
        for (const picojson::value& item : value.get<picojson::array>())
        {
            items.push_back(item.is<picojson::object>() ? NormalizeObject(item.get<picojson::object>())
                                                        : picojson::value(TextForm(item)));
        }
        return picojson::value(std::move(items));
    }
    return picojson::value(TextForm(value));
}
} // namespace

struct CJSONManager::Impl
{
    picojson::object Document;
    std::vector<std::pair<const void*, Callback>> Listeners;
    LanguageSource CurrentLanguage;
    mutable std::string CachedLanguage;
    mutable std::string CachedLanguageKey;

    void InsertFile(const std::string& path);
    bool Merge(std::string_view text, std::string& error);
    const picojson::value* Find(std::string_view key) const;
    const std::string& GetLanguageKey() const;
    // The entry of the current language, else the first; null when empty.
    const std::string* GetLanguageEntry(const picojson::object& table) const;
};

void CJSONManager::Impl::InsertFile(const std::string& path)
{
    std::shared_ptr<FileStream> stream = Util::OpenReadStream(path);
    if (!stream)
    {
        OX_LOG_ERROR("ox::CJSONManager::Impl::InsertFile", 1, "JSONManager: Failed to open \"%s\" JSON file.",
                     path.c_str());
        return;
    }
    std::shared_ptr<IStreamReader> reader = Util::CreateStreamReader(stream, true);
    if (!reader)
    {
        OX_LOG_ERROR("ox::CJSONManager::Impl::InsertFile", 1,
                     "JSONManager: Failed to create reader for \"%s\" JSON file.", path.c_str());
        return;
    }
    const std::string text = reader->ReadToEnd();
    std::string error;
    if (!Merge(text, error))
    {
        OX_LOG_ERROR("ox::CJSONManager::Impl::InsertFile", 1,
                     "JSONManager: Failed to parse \"%s\" JSON file with error: %s", path.c_str(),
                     error.c_str());
    }
}

bool CJSONManager::Impl::Merge(std::string_view text, std::string& error)
{
    picojson::value root;
    SParseFailure failure;
    try
    {
        CBoundedParseContext context(&root, kMaxDepth, &failure);
        const char* const first = text.data();
        const char* const last = first + text.size();
        error.clear();
        picojson::_parse(context, first, last, &error);
    }
    catch (const std::exception& exception)
    {
        error = exception.what();
        return false;
    }
    if (failure.TooDeep)
    {
        error = Util::Format("values are nested deeper than %zu levels", kMaxDepth);
        return false;
    }
    if (failure.NumberOutOfRange)
    {
        error = "number out of range";
        return false;
    }
    if (!error.empty())
        return false;
    if (!root.is<picojson::object>())
    {
        error = "Root element must be an object.";
        return false;
    }
    for (const auto& [key, value] : root.get<picojson::object>())
        Document[key] = Normalize(value);
    return true;
}

const picojson::value* CJSONManager::Impl::Find(std::string_view key) const
{
    const auto found = Document.find(std::string(key));
    return found == Document.end() ? nullptr : &found->second;
}

const std::string& CJSONManager::Impl::GetLanguageKey() const
{
    const std::string language = CurrentLanguage ? CurrentLanguage() : std::string();
    if (language != CachedLanguage)
    {
        CachedLanguage = language;
        CachedLanguageKey = Util::ToLowerUtf8(language);
    }
    return CachedLanguageKey;
}

const std::string* CJSONManager::Impl::GetLanguageEntry(const picojson::object& table) const
{
    if (table.empty())
        return nullptr;
    auto entry = table.find(GetLanguageKey());
    if (entry == table.end())
        entry = table.begin();
    return entry->second.is<std::string>() ? &entry->second.get<std::string>() : nullptr;
}

CJSONManager::CJSONManager(LanguageSource currentLanguage, std::string_view path)
    : m_pImpl(std::make_unique<Impl>())
{
    m_pImpl->CurrentLanguage = std::move(currentLanguage);
    if (!path.empty())
        m_pImpl->InsertFile(std::string(path));
}

CJSONManager::~CJSONManager() = default;

bool CJSONManager::GetString(std::string_view key, std::string& value) const
{
    const picojson::value* const stored = m_pImpl->Find(key);
    if (!stored)
        return false;
    if (stored->is<picojson::object>())
    {
        const std::string* const entry = m_pImpl->GetLanguageEntry(stored->get<picojson::object>());
        if (!entry)
            return false;
        value = *entry;
        return true;
    }
    value = TextForm(*stored);
    return true;
}

const std::string& CJSONManager::GetStringRef(std::string_view key) const
{
    const picojson::value* const stored = m_pImpl->Find(key);
    if (!stored)
        return kEmpty;
    if (stored->is<picojson::object>())
    {
        const std::string* const entry = m_pImpl->GetLanguageEntry(stored->get<picojson::object>());
        return entry ? *entry : kEmpty;
    }
    return stored->is<std::string>() ? stored->get<std::string>() : kEmpty;
}

uint32_t CJSONManager::GetArraySize(std::string_view key) const
{
    const picojson::value* const stored = m_pImpl->Find(key);
    if (!stored || !stored->is<picojson::array>())
        return 0;
    const size_t size = stored->get<picojson::array>().size();
    return static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
}

const std::string& CJSONManager::GetArrayItemString(std::string_view key, uint32_t index,
                                                    std::string_view field) const
{
    const picojson::value* const stored = m_pImpl->Find(key);
    if (!stored || !stored->is<picojson::array>())
        return kEmpty;
    const picojson::array& items = stored->get<picojson::array>();
    if (index >= items.size() || !items[index].is<picojson::object>())
        return kEmpty;
    const picojson::object& item = items[index].get<picojson::object>();
    const auto entry = item.find(Util::ToLowerUtf8(field));
    if (entry == item.end() || !entry->second.is<std::string>())
        return kEmpty;
    return entry->second.get<std::string>();
}

bool CJSONManager::InsertJsonData(std::string_view text)
{
    std::string error;
    if (!m_pImpl->Merge(text, error))
    {
        OX_LOG_ERROR("ox::CJSONManager::InsertJsonData", 1,
                     "JSONManager: Failed to parse JSON data with error: %s", error.c_str());
        return false;
    }
    // A snapshot: a listener may add or remove listeners while they run.
    const std::vector<std::pair<const void*, Callback>> listeners = m_pImpl->Listeners;
    for (const auto& listener : listeners)
        listener.second();
    return true;
}

void CJSONManager::AddListener(const void* owner, Callback callback)
{
    if (owner && callback)
        m_pImpl->Listeners.emplace_back(owner, std::move(callback));
}

void CJSONManager::RemoveListener(const void* owner)
{
    std::erase_if(m_pImpl->Listeners, [owner](const auto& listener) { return listener.first == owner; });
}
} // namespace ox
