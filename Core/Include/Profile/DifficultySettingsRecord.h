#pragma once

// The difficulty settings record: what a predefined difficulty holds, what a
// profile stores and what the difficulty dialog edits. A plain value, copied
// whole and compared field by field.

#include <cstdint>
#include <string>

namespace ox
{
struct SDifficultySettings
{
    float m_GlimmeringFrequency = 6.0f;
    float m_MinigameSkipRecharge = 10.0f;
    float m_HOHintRecharge = 5.0f;
    float m_HintRecharge = 5.0f;
    float m_PunishSeverity = 0.25f;
    float m_MinigameDifficulty = 0.25f;
    float m_HODifficulty = 0.25f;
    float m_CommentsQuality = 0.25f;
    int32_t m_ClicksToPunish = 10;
    float m_ClickTimeToPunish = 4.0f;
    float m_PunishmentTime = 3.0f;
    bool m_GlimmeringEnabled = true;
    bool m_ItemGlitter = true;
    bool m_TutorialsEnabled = true;
    bool m_ShowAvailableActions = true;
    bool m_HintAndSkipEnabled = true;
    bool m_PunishmentEnabled = true;
    // The GUID text of the predefined level whose values these are (profiles
    // store it to name their level); empty for custom settings.
    std::string m_IdText;

    bool operator==(const SDifficultySettings&) const = default;
};
} // namespace ox
