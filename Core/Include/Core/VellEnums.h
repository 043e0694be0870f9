#pragma once

// The fixed English names of engine enumerations: log lines, analytics
// reports, device-preset keys, editor labels and console words use them, so
// they are stored and reported data and never translated.

#include "HierarchyAndObjects/AchievementEvent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
// Service providers of the credentials and achievement services.
struct Credentials
{
    enum Type : int32_t
    {
        None = 0,
        GameCenter = 1,
        Facebook = 2,
        GameCircle = 3,
        Steam = 4,
        GooglePlayGames = 5,
        XboxOne = 6,
        PS4 = 7, // a console word only: it has no name
    };
    // "None" (and an error logged) for a value without a name.
    static std::string ToString(int32_t value);
};

enum EAchievementState : int32_t
{
    AS_ACCEPTED = 0,
    AS_POSSIBLE = 1,
    AS_REJECTED = 2,
    AS_PENDING = 3,
    AS_CANCELLED = 4,
    AS_COMPLETED = 5,
};

// Walking directions of point-and-click characters.
enum EGraphCharacterAnimation : int32_t
{
    GCA_FORWARD = 0,
    GCA_BACKWARD = 1,
    GCA_LEFT = 2,
    GCA_RIGHT = 3,
    GCA_FORWARD_LEFT = 4,
    GCA_FORWARD_RIGHT = 5,
    GCA_BACKWARD_LEFT = 6,
    GCA_BACKWARD_RIGHT = 7,
    GCA_NONE = 8,
    GCA_IDLE = 9,
    GCA_AUTO = 10,
    GCA_CUSTOM = 11,
};

// The achievement names: the empty text, with an error logged, for a value
// without a name.
std::string ToString(EAchievementCategory value);
std::string ToString(EAchievementEvent value);
std::string ToString(EAchievementEventAttribute value);
std::string ToString(EAchievementState value);
// Lives as long as the process; the empty text (error logged) when unnamed.
const std::string& ToString(EGraphCharacterAnimation value);

std::string GameContentKindToString(int32_t value);         // else "Unknown"
std::string ActiveWidgetsFilterKindToString(int32_t value); // else "UNKNOWN"
const std::string& SceneTypeToString(int32_t value);        // else "Unspecified"
const char* FrameLimitToString(int32_t value);              // else "unknown"
std::string GestureKindToString(int32_t value);             // else "Unknown"

// Names that live as long as the process; "Unknown" outside each table.
const std::string& TextureCompressionQualityToString(int32_t value);
const std::string& GamepadKindToString(int32_t value);
const std::string& DifficultyLevelToString(int32_t value);
const std::string& GamepadButtonToString(int32_t value);
const std::string& GamepadThumbstickToString(int32_t value);
const std::string& GamepadTriggerToString(int32_t value);
const std::string& SoundKindToString(int32_t value);
const std::string& QualityLevelToString(int32_t value);
const std::string& GamepadInputActionToString(int32_t value);

// Exact, case-sensitive reverse look-ups; an unlisted name gives 5, 9 and 4.
int32_t ImageContainerFromString(std::string_view name);
int32_t TextureFormatFromString(std::string_view name);
int32_t SoundKindFromString(std::string_view name);
// The level of a texture compression quality: value + 1 for 0..4, else 1.
int32_t CompressionQualityLevel(int32_t value);
// The thumbstick a thumbstick button stands for; 0 for the others.
int32_t GamepadButtonToThumbstick(int32_t button);

// The provider values of an "achiev" console word (already lower-cased):
// every provider with all set for "" and "all", else the providers whose
// word is exactly this one (none for an unknown word).
void ParseCredentialsWords(std::string_view word, std::vector<int32_t>& values, bool& all);

// One log line describing an achievement event.
std::string AchievementEventToString(const SAchievementEvent& event);
} // namespace ox
