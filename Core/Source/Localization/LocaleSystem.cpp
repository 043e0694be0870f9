#include "LocaleSystem.h"

#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "JSON/IJSONManager.h"

#include <set>

namespace ox
{
namespace
{
// A key view whose last character is NUL stands for the NUL-terminated text at its start.
std::string_view StripTerminator(std::string_view key)
{
    if (!key.empty() && key.back() == '\0')
        key = key.substr(0, key.find('\0'));
    return key;
}

constexpr uint32_t kEmptyCodePoint = 0xFFFFFFFFu;
constexpr uint32_t kLocaleMaxCodePoint = 0x10FFFF;
} // namespace

CLocaleSystem::CLocaleSystem(SLocaleServices services) : m_Services(std::move(services))
{
    // No decoded code point reaches the reserved key.
    m_UsedCharacters.set_empty_key(kEmptyCodePoint);
}

CLocaleSystem::~CLocaleSystem() = default;

// --- Entries -------------------------------------------------------------------

void CLocaleSystem::MarkChanged()
{
    m_CharactersDirty = true;
    m_ExpansionsValid = false;
}

void CLocaleSystem::SetText(std::string_view key, std::string_view text)
{
    auto it = m_Dictionary.find(key);
    if (it == m_Dictionary.end())
        it = m_Dictionary.emplace(std::string(key), SEntry{}).first;
    SEntry& entry = it->second;
    entry.m_Flags &= kRuntimeText;
    entry.m_Final = false;
    entry.m_Raw.assign(text);
    entry.m_Expanded.clear();
    MarkChanged();
}

void CLocaleSystem::SetRuntimeText(std::string_view key, std::string_view text)
{
    auto it = m_Dictionary.find(key);
    if (it != m_Dictionary.end() && !(it->second.m_Flags & kRuntimeText))
        return;
    SetText(key, text);
    m_Dictionary.find(key)->second.m_Flags |= kRuntimeText;
}

void CLocaleSystem::RemoveRuntimeText(std::string_view key)
{
    auto it = m_Dictionary.find(key);
    if (it == m_Dictionary.end() || !(it->second.m_Flags & kRuntimeText))
        return;
    m_Dictionary.erase(it);
    MarkChanged();
}

bool CLocaleSystem::IsRuntimeText(std::string_view key) const
{
    auto it = m_Dictionary.find(key);
    return it != m_Dictionary.end() && (it->second.m_Flags & kRuntimeText);
}

void CLocaleSystem::AddEntries(const TextMap& entries)
{
    for (const auto& [key, text] : entries)
        SetText(key, text);
}

void CLocaleSystem::ClearDictionary()
{
    m_Dictionary.clear();
    // The used characters of the removed texts must not outlive them.
    MarkChanged();
}

void CLocaleSystem::GetDictionary(TextMap& out)
{
    if (m_CharactersDirty)
        RebuildUsedCharacters();
    out.clear();
    std::string text;
    for (auto& [key, entry] : m_Dictionary)
    {
        // Expanded by the rebuild unless a later call changed nothing since.
        ExpandEntry(entry, {}, text);
        out.emplace(key, text);
    }
}

void CLocaleSystem::ReplaceDictionary(const TextMap& entries)
{
    ClearDictionary();
    AddEntries(entries);
}

// --- Expansion -------------------------------------------------------------------

void CLocaleSystem::InvalidateExpansions()
{
    if (m_ExpansionsValid)
        return;
    for (auto& [key, entry] : m_Dictionary)
    {
        if ((entry.m_Flags & kExpanded) && !entry.m_Final)
        {
            entry.m_Flags &= ~kExpanded;
            entry.m_Expanded.clear();
        }
    }
    m_ExpansionsValid = true;
}

void CLocaleSystem::ExpandEntry(SEntry& entry, const TextResolver& resolver, std::string& out)
{
    // A final text, an entry being expanded further up (a cycle: it answers
    // its partly built text) and a cached expansion asked for without a
    // resolver answer the cache.
    const bool expanded = entry.m_Flags & kExpanded;
    if (expanded && (entry.m_Final || entry.m_Expanding || !resolver))
    {
        out = entry.m_Expanded;
        return;
    }
    // A cached non-final expansion asked for with a resolver is made afresh:
    // the resolver may supply what the cached one left open.
    std::string previous;
    if (expanded)
        previous.swap(entry.m_Expanded);
    // The bit is set before expanding so that a reference back to this entry
    // finds its partly built text instead of recursing.
    entry.m_Flags |= kExpanded;
    entry.m_Expanding = true;
    const std::string raw = entry.m_Raw;
    bool usedResolver = false;
    const bool final = ExpandString(raw, entry.m_Expanded, resolver, usedResolver);
    entry.m_Expanding = false;
    if (usedResolver)
    {
        // Caller-supplied values are not cached: the next caller may supply others.
        out = std::move(entry.m_Expanded);
        entry.m_Expanded = std::move(previous);
        if (!expanded)
            entry.m_Flags &= ~kExpanded;
        return;
    }
    if (final)
    {
        entry.m_Final = true;
        entry.m_Raw.clear();
        entry.m_Raw.shrink_to_fit();
    }
    out = entry.m_Expanded;
}

bool CLocaleSystem::ResolveReference(std::string_view name, std::string& value, const TextResolver& resolver,
                                     bool& final, bool& usedResolver)
{
    if (name.starts_with("json:"))
    {
        if (!m_Services.m_Json || !m_Services.m_Json->GetString(name.substr(5), value))
        {
            final = false;
            return false;
        }
        return true;
    }
    if (resolver && resolver(name, value))
    {
        final = false;
        usedResolver = true;
        return true;
    }
    value.clear();
    if (name.empty())
        return true;
    auto it = m_Dictionary.find(name);
    if (it == m_Dictionary.end())
    {
        final = false;
        return false;
    }
    if (m_ReferenceDepth >= kMaxReferenceDepth)
    {
        OX_LOG_ERROR("ox::CLocaleSystem::ExpandString", 0,
                     "The key \"%s\" is referenced through more than %u keys in the dictionary!",
                     std::string(name).c_str(), kMaxReferenceDepth);
        final = false;
        return false;
    }
    SEntry& entry = it->second;
    ++m_ReferenceDepth;
    ExpandEntry(entry, {}, value);
    --m_ReferenceDepth;
    // A text that may still change makes every text that takes it in
    // changeable too; an entry still being expanded is a cycle, whose
    // finality its own expansion decides.
    if ((entry.m_Flags & kRuntimeText) || (!entry.m_Final && !entry.m_Expanding))
        final = false;
    return true;
}

bool CLocaleSystem::ExpandString(std::string_view text, std::string& out, const TextResolver& resolver,
                                 bool& usedResolver)
{
    // A copy: the text may live in out or in an entry that the references change.
    const std::string source(text);
    std::set<std::string_view> references;
    for (size_t position = source.find("$("); position != std::string::npos;)
    {
        const size_t close = source.find(')', position + 2);
        if (close == std::string::npos)
        {
            position = source.find("$(", position + 1);
            continue;
        }
        references.insert(std::string_view(source).substr(position, close + 1 - position));
        position = source.find("$(", close + 1);
    }

    out = source;
    bool final = true;
    std::string value;
    for (std::string_view reference : references)
    {
        const std::string_view name = reference.substr(2, reference.size() - 3);
        if (!ResolveReference(name, value, resolver, final, usedResolver))
            continue;
        if (value.find(reference) != std::string::npos)
        {
            OX_LOG_ERROR("ox::CLocaleSystem::ExpandString", 0,
                         "The key \"%s\" causes a cyclical reference in the dictionary!",
                         std::string(name).c_str());
            continue;
        }
        for (size_t at = out.find(reference); at != std::string::npos; at = out.find(reference, at))
        {
            if (out.size() - reference.size() + value.size() > kMaxExpandedSize)
            {
                OX_LOG_ERROR("ox::CLocaleSystem::ExpandString", 0,
                             "The reference \"%s\" makes a text longer than %zu bytes!",
                             std::string(reference).c_str(), kMaxExpandedSize);
                break;
            }
            out.replace(at, reference.size(), value);
            // The inserted value is never searched again.
            at += value.size();
        }
    }
    return final;
}

// --- Queries -------------------------------------------------------------------

bool CLocaleSystem::Translate(std::string_view key, std::string& out, const TextResolver& resolver)
{
    if (key.empty())
        return false;
    InvalidateExpansions();
    key = StripTerminator(key);
    auto it = m_Dictionary.find(key);
    if (it == m_Dictionary.end())
    {
        bool usedResolver = false;
        return ExpandString(key, out, resolver, usedResolver);
    }
    ExpandEntry(it->second, resolver, out);
    return true;
}

std::string CLocaleSystem::Translate(std::string_view key)
{
    std::string out;
    Translate(key, out, {});
    return out;
}

std::string CLocaleSystem::ExpandText(std::string_view text, const TextResolver& resolver)
{
    InvalidateExpansions();
    std::string out;
    bool usedResolver = false;
    ExpandString(text, out, resolver, usedResolver);
    return out;
}

bool CLocaleSystem::HasKey(std::string_view key) const
{
    return !key.empty() && m_Dictionary.find(key) != m_Dictionary.end();
}

bool CLocaleSystem::IsDynamic(std::string_view key)
{
    auto it = m_Dictionary.find(key);
    if (it == m_Dictionary.end())
    {
        const size_t open = key.find("$(");
        return open != std::string_view::npos && key.find(')', open + 2) != std::string_view::npos;
    }
    InvalidateExpansions();
    if (!(it->second.m_Flags & kExpanded))
    {
        std::string text;
        ExpandEntry(it->second, {}, text);
    }
    return !it->second.m_Final;
}

void CLocaleSystem::RebuildUsedCharacters()
{
    InvalidateExpansions();
    m_UsedCharacters.clear();
    std::string text;
    for (auto& [key, entry] : m_Dictionary)
    {
        ExpandEntry(entry, {}, text);
        const char* cursor = entry.m_Expanded.data();
        const char* const end = cursor + entry.m_Expanded.size();
        while (cursor < end)
        {
            const uint32_t codePoint = Util::Utf8Decode(cursor, end);
            if (codePoint <= kLocaleMaxCodePoint)
                m_UsedCharacters.insert(codePoint);
        }
    }
    m_CharactersDirty = false;
}

CodePointSet& CLocaleSystem::GetUsedCharacters(CodePointSet& out)
{
    if (m_CharactersDirty)
        RebuildUsedCharacters();
    out.clear();
    out.insert(m_UsedCharacters.begin(), m_UsedCharacters.end());
    return out;
}
} // namespace ox
