#pragma once

// The engine's locale system (see ILocaleSystem).
//
// Each entry holds its raw text and, once expanded, its expanded text. An
// entry moves between three states: changed (not expanded), expanded but not
// final (the raw text kept; the expansion is made again after the next change
// of the dictionary) and final (the raw text dropped, the expansion kept for
// good). A change only clears two flags: stale expansions are dropped at the
// next query and the used characters are rebuilt only when asked for.

#include "Localization/ILocaleSystem.h"
#include "Localization/LocaleFactories.h"

#include <google/dense_hash_set>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CLocaleSystem final : public ILocaleSystem
{
public:
    // Entry flag bits.
    static constexpr uint8_t kSameAsEnglish = 0x02;
    static constexpr uint8_t kMissingTranslation = 0x04;
    static constexpr uint8_t kRuntimeText = 0x08;
    static constexpr uint8_t kExpanded = 0x10;
    // References nested deeper than this stay unresolved (a long chain of keys
    // would otherwise exhaust the stack).
    static constexpr uint32_t kMaxReferenceDepth = 64;
    // A replacement that would make a text longer than this is not made.
    static constexpr size_t kMaxExpandedSize = 1u << 20;

    explicit CLocaleSystem(SLocaleServices services);
    ~CLocaleSystem() override;
    CLocaleSystem(const CLocaleSystem&) = delete;
    CLocaleSystem& operator=(const CLocaleSystem&) = delete;

    // Creates the editor and loads the default dictionaries; false when the
    // self pointer or the editor is missing.
    bool Initialize(const std::shared_ptr<CLocaleSystem>& self);

    void Reload(const std::vector<std::string>& names) override;
    void LoadDictionaries(std::string_view list) override;
    bool Translate(std::string_view key, std::string& out, const TextResolver& resolver) override;
    std::string Translate(std::string_view key) override;
    std::string ExpandText(std::string_view text, const TextResolver& resolver) override;
    bool HasKey(std::string_view key) const override;
    bool IsDynamic(std::string_view key) override;
    CodePointSet& GetUsedCharacters(CodePointSet& out) override;
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() const override { return m_Editor; }
    void SetUserFlag(bool flag) override { m_UserFlag = flag; }
    bool GetUserFlag() const override { return m_UserFlag; }
    void WriteTestReport() override;

    // The entry operations the editor forwards.
    void SetText(std::string_view key, std::string_view text);
    void SetRuntimeText(std::string_view key, std::string_view text);
    void RemoveRuntimeText(std::string_view key);
    bool IsRuntimeText(std::string_view key) const;
    void AddEntries(const TextMap& entries);
    void ClearDictionary();
    void GetDictionary(TextMap& out);
    void ReplaceDictionary(const TextMap& entries);
    const std::string& GetFirstDictionaryPath() const { return m_FirstDictionaryPath; }

private:
    struct SEntry
    {
        uint8_t m_Flags = 0;
        // The expansion is kept for good and the raw text was dropped.
        bool m_Final = false;
        // The entry is being expanded further up the call stack.
        bool m_Expanding = false;
        std::string m_Raw;
        std::string m_Expanded;
    };
    using Dictionary = std::map<std::string, SEntry, std::less<>>;

    void Load(const std::string& path, bool languageSuffix);
    void InvalidateExpansions();
    // The entry's expanded text into out, expanding (and caching) it when needed.
    void ExpandEntry(SEntry& entry, const TextResolver& resolver, std::string& out);
    // Replaces the references of text; answers whether the result is final.
    // usedResolver is set when a resolver value went in.
    bool ExpandString(std::string_view text, std::string& out, const TextResolver& resolver,
                      bool& usedResolver);
    // The value of one reference name; false when the reference stays.
    bool ResolveReference(std::string_view name, std::string& value, const TextResolver& resolver,
                          bool& final, bool& usedResolver);
    void RebuildUsedCharacters();
    void MarkChanged();

    SLocaleServices m_Services;
    std::weak_ptr<CLocaleSystem> m_Self;
    Dictionary m_Dictionary;
    google::dense_hash_set<uint32_t> m_UsedCharacters;
    bool m_CharactersDirty = false;
    bool m_ExpansionsValid = true;
    bool m_LoadingMessage = false;
    bool m_UserFlag = false;
    std::string m_FirstDictionaryPath;
    std::shared_ptr<ILocaleEditor> m_Editor;
    uint32_t m_ReferenceDepth = 0;
};
} // namespace ox
