#pragma once

// The text part of a resources set: its localised text dictionaries.

#include "BuildSettings/FontSettings.h"

#include <string>
#include <vector>

namespace ox
{
class CBuildSettings_Texts : public CBuildSettings_Fonts
{
    OX_RTTI_CLASS(CBuildSettings_Texts, CBuildSettings_Fonts)
public:
    // The dictionary that every build carries after its own ones.
    static constexpr const char* kCreditsDictionary = "text_CreditsMiddleware.xml";

    void ApplyPlatformDefaults() override;

    // "Text Files" followed by the credits dictionary.
    void GetTextFiles(std::vector<std::string>& out) const;
    const std::vector<std::string>& GetTextFileList() const { return m_TextFiles; }

private:
    std::vector<std::string> m_TextFiles;
};
} // namespace ox
