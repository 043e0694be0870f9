#pragma once

// The engine's locale editor (see ILocaleEditor).

#include "Localization/ILocaleEditor.h"

#include <memory>

namespace ox
{
class CLocaleSystem;
class IFileSystem;

class CLocaleEditor final : public ILocaleEditor
{
public:
    explicit CLocaleEditor(std::shared_ptr<IFileSystem> fileSystem);

    // Keeps both weakly; false (logged) when either is missing.
    bool Initialize(const std::shared_ptr<CLocaleEditor>& self,
                    const std::shared_ptr<CLocaleSystem>& localeSystem);

    std::string GetMainDictionaryPath() const override;
    void ClearDictionary() override;
    void SetRuntimeText(std::string_view key, std::string_view text) override;
    void RemoveRuntimeText(std::string_view key) override;
    bool IsRuntimeText(std::string_view key) const override;
    void SetText(std::string_view key, std::string_view text) override;
    bool Translate(std::string_view key, std::string& out) override;
    std::string Translate(std::string_view key) override;
    bool HasKey(std::string_view key) const override;
    bool ReplaceDictionary(const TextMap& entries) override;
    void GetDictionary(TextMap& out) override;
    bool LoadDictionaryFromXml(std::string_view path, TextMap& out) override;
    bool SaveDictionaryToXml(std::string_view name, std::string_view folder, const TextMap& entries) override;

private:
    std::weak_ptr<CLocaleEditor> m_Self;
    std::weak_ptr<CLocaleSystem> m_LocaleSystem;
    std::shared_ptr<IFileSystem> m_FileSystem;
};
} // namespace ox
