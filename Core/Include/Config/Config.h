#pragma once

// The configuration (see IConfig), read once from an XML file beside the
// executable and never written back.
//
// The file: an element named OPTION with text is an option; its NAME
// attribute is the last part of the key and its text, exactly as written, the
// value. An OPTION without text is a group whose NAME prefixes the keys of
// everything inside it ("FileSystem" + "." + "OnlyPacks"). Other elements are
// transparent: their children keep the prefix they were reached with. An
// OPTION without a NAME is ignored with everything inside it. When a key
// occurs twice in the file the first occurrence wins; the setters replace
// values read from the file.
//
// Not synchronised: the engine uses the configuration from the main thread.

#include "Config/IConfig.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ox
{
class IXMLNode;

class CConfig final : public IConfig
{
public:
    // Reads "<baseName>.vell" (a missing or malformed file leaves the
    // configuration empty). Without a base name, the executable's file name
    // without folders and extension. The path resolves as the kernel's file
    // layer resolves it: a plain name against the executable's folder.
    explicit CConfig(std::string_view baseName = {});

    bool GetString(std::string_view key, std::string& value) const override;
    bool GetBool(std::string_view key, bool& value) const override;
    bool GetDouble(std::string_view key, double& value) const override;
    bool GetFloat(std::string_view key, float& value) const override;
    bool GetInt(std::string_view key, int& value) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetBool(std::string_view key, bool value) override;
    void SetFloat(std::string_view key, double value) override;
    void SetInt(std::string_view key, int value) override;
    bool QueryFlag() const override;
    bool IsWidescreen(bool recheck) override;
    int GetDefaultWidth() override;
    int GetDefaultHeight() override;

private:
    void ReadConfigData(const IXMLNode& node, const std::string& prefix);
    // The stored value, or null for an absent or empty one.
    const std::string* FindValue(std::string_view key) const;

    std::map<std::string, std::string, std::less<>> m_Values;
    bool m_WidescreenQueried = false;
    bool m_Widescreen = false;
};
} // namespace ox
