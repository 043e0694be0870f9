#pragma once

// The engine's JSON manager (see IJSONManager).

#include "JSON/IJSONManager.h"

#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class CJSONManager final : public IJSONManager
{
public:
    // Answers the current language code ("de", "pt-BR"); the engine core
    // passes the file system's language. Asked at every read of an object
    // value; without one the language is the empty text.
    using LanguageSource = std::function<std::string()>;

    // Merges the file at path (resolved by the kernel's file layer: a plain
    // name against the executable's folder); a missing, unreadable or
    // malformed file is logged and leaves the document empty. An empty path
    // reads no file.
    explicit CJSONManager(LanguageSource currentLanguage = {}, std::string_view path = "game.json");
    ~CJSONManager() override;
    CJSONManager(const CJSONManager&) = delete;
    CJSONManager& operator=(const CJSONManager&) = delete;

    bool GetString(std::string_view key, std::string& value) const override;
    const std::string& GetStringRef(std::string_view key) const override;
    uint32_t GetArraySize(std::string_view key) const override;
    const std::string& GetArrayItemString(std::string_view key, uint32_t index,
                                          std::string_view field) const override;
    bool InsertJsonData(std::string_view text) override;
    void AddListener(const void* owner, Callback callback) override;
    void RemoveListener(const void* owner) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
} // namespace ox
