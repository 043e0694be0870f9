#include "Core/VellEnums.h"

#include "HierarchyAndObjects/HierarchyObject.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <initializer_list>
#include <utility>

namespace ox
{
namespace
{
// A value-to-name table made once; its names never move, so references to
// them stay valid for the life of the process.
class CNameTable
{
public:
    CNameTable(std::initializer_list<std::pair<int32_t, const char*>> entries)
    {
        for (const auto& [value, name] : entries)
            m_Entries.emplace_back(value, name);
    }
    // Values 0, 1, 2, ... in order.
    static CNameTable Sequence(std::initializer_list<const char*> names)
    {
        CNameTable table({});
        for (const char* name : names)
            table.m_Entries.emplace_back(static_cast<int32_t>(table.m_Entries.size()), name);
        return table;
    }

    // Null when the value has no name.
    const std::string* Find(int32_t value) const
    {
        for (const auto& [entryValue, name] : m_Entries)
        {
            if (entryValue == value)
                return &name;
        }
        return nullptr;
    }
    const std::string& NameOr(int32_t value, const std::string& fallback) const
    {
        const std::string* name = Find(value);
        return name ? *name : fallback;
    }
    // The value of the exactly matching name, or fallback.
    int32_t ValueOf(std::string_view name, int32_t fallback) const
    {
        for (const auto& [value, entryName] : m_Entries)
        {
            if (entryName == name)
                return value;
        }
        return fallback;
    }

private:
    std::vector<std::pair<int32_t, std::string>> m_Entries;
};

const std::string& UnknownName()
{
    static const std::string name = "Unknown";
    return name;
}

const std::string& EmptyName()
{
    static const std::string name;
    return name;
}

// The name, or the empty text with the conversion error logged.
const std::string& NameOrError(const CNameTable& table, int32_t value, const char* function, const char* type)
{
    if (const std::string* name = table.Find(value))
        return *name;
    OX_LOG_ERROR(function, 0, "%d is not proper value of %s. Failed to convert to string.", value, type);
    return EmptyName();
}

const CNameTable& CredentialNames()
{
    static const CNameTable table = CNameTable::Sequence(
        {"None", "GameCenter", "Facebook", "GameCircle", "Steam", "GooglePlayGames", "XboxOne"});
    return table;
}

struct SCredentialWord
{
    int32_t value;
    const char* word;
};
constexpr SCredentialWord kCredentialWords[] = {{0, "none"},       {1, "gamecenter"}, {2, "facebook"},
                                                {3, "gamecircle"}, {4, "steam"},      {5, "googleplay"},
                                                {6, "xboxone"},    {7, "ps4"}};
// The order in which "all" lists the providers.
constexpr int32_t kAllCredentials[] = {0, 2, 1, 3, 4, 5, 6, 7};
} // namespace

std::string Credentials::ToString(int32_t value)
{
    if (const std::string* name = CredentialNames().Find(value))
        return *name;
    OX_LOG_ERROR("ox::Credentials::ToString", 0, "Credentials::ToString: '%d' is not valid identifier.",
                 value);
    return "None";
}

std::string ToString(EAchievementCategory value)
{
    static const CNameTable table =
        CNameTable::Sequence({"Unknown", "Achievement", "Action", "Friend", "Game", "HiddenObject", "Hint",
                              "Item", "Level", "Minigame", "Difficulty", "Cutscene", "Chapter"});
    return NameOrError(table, value, "ox::EAchievementCategory::ToString", "EAchievementCategory");
}

std::string ToString(EAchievementEvent value)
{
    static const CNameTable table = {{0, "None"},   {1, "Enter"},   {2, "Leave"},  {3, "Start"},
                                     {4, "Finish"}, {5, "Collect"}, {6, "Use"},    {7, "Invite"},
                                     {8, "Move"},   {9, "Retry"},   {16, "Change"}};
    return NameOrError(table, value, "ox::EAchievementEvent::ToString", "EAchievementEvent");
}

std::string ToString(EAchievementEventAttribute value)
{
    static const CNameTable table = {
        {0, "None"}, {512, "Skip"}, {768, "Cancel"}, {1024, "Good"}, {1280, "Wrong"}};
    return NameOrError(table, value, "ox::EAchievementEventAttribute::ToString",
                       "EAchievementEventAttribute");
}

std::string ToString(EAchievementState value)
{
    static const CNameTable table =
        CNameTable::Sequence({"Accepted", "Possible", "Rejected", "Pending", "Cancelled", "Completed"});
    return NameOrError(table, value, "ox::EAchievementState::ToString", "EAchievementState");
}

const std::string& ToString(EGraphCharacterAnimation value)
{
    static const CNameTable table =
        CNameTable::Sequence({"Forward", "Backward", "Left", "Right", "Forward Left", "Forward Right",
                              "Backward Left", "Backward Right", "None", "Idle", "Auto", "Custom"});
    return NameOrError(table, value, "ox::EGraphCharacterAnimation::ToString", "EGraphCharacterAnimation");
}

std::string GameContentKindToString(int32_t value)
{
    static const CNameTable table = CNameTable::Sequence({"Standard", "CE", "Extras"});
    return table.NameOr(value, UnknownName());
}

std::string ActiveWidgetsFilterKindToString(int32_t value)
{
    static const CNameTable table = {{0, "EVIDENCE"},         {1, "MINIGAME"},    {2, "HO_PUNISH"},
                                     {3, "INV_ITEM"},         {5, "MATCHMANY"},   {6, "CUTSCENE"},
                                     {7, "CURSOR_ANIMATION"}, {8, "SUDDEN_ZOOM"}, {9, "MAPSWITCH"},
                                     {10, "TUTORIAL"},        {11, "DIALOG"}};
    static const std::string unknown = "UNKNOWN";
    return table.NameOr(value, unknown);
}

const std::string& SceneTypeToString(int32_t value)
{
    static const CNameTable table =
        CNameTable::Sequence({"Location", "HO", "Cutscene", "Minigame", "Diary", "Zoom", "Mainmenu", "Dialog",
                              "Unspecified", "HUD", "Items"});
    return table.NameOr(value, *table.Find(8));
}

const char* FrameLimitToString(int32_t value)
{
    static const char* const kNames[] = {"default", "30 fps", "60 fps", "unlimited"};
    return value >= 0 && value < 4 ? kNames[value] : "unknown";
}

std::string GestureKindToString(int32_t value)
{
    static const CNameTable table = {
        {0, "Tap"},        {1, "Drag"},        {2, "Grab"},         {3, "Pinch"},      {4, "Rotation"},
        {5, "FirstTouch"}, {6, "Flick"},       {7, "LongPress"},    {8, "Press"},      {9, "SimpleTouch"},
        {10, "FourTap"},   {21, "SecondDrag"}, {22, "OneTwoThree"}, {23, "SceneDrag"}, {24, "Slide"}};
    if (value >= 11 && value <= 20)
        return "UserGesture" + std::to_string(value - 11);
    return table.NameOr(value, UnknownName());
}

const std::string& TextureCompressionQualityToString(int32_t value)
{
    static const CNameTable table =
        CNameTable::Sequence({"Compressed", "Optimize For Size", "Optimize For Size (gradients)",
                              "Best Quality", "Optimize For Size (alpha)"});
    return table.NameOr(value, UnknownName());
}

const std::string& GamepadKindToString(int32_t value)
{
    static const CNameTable table =
        CNameTable::Sequence({"XboxGamepad", "DualShock", "GenericAndroidTV", "FakeDualShock", "SiriRemote",
                              "MFI", "FireTVRemote", "FireTVController"});
    return table.NameOr(value, UnknownName());
}

const std::string& DifficultyLevelToString(int32_t value)
{
    static const CNameTable table = CNameTable::Sequence({"EASY", "MEDIUM", "HARD"});
    return table.NameOr(value, UnknownName());
}

const std::string& GamepadButtonToString(int32_t value)
{
    static const CNameTable table = CNameTable::Sequence({"None",
                                                          "A",
                                                          "B",
                                                          "X",
                                                          "Y",
                                                          "DpadUp",
                                                          "DpadDown",
                                                          "DpadLeft",
                                                          "DpadRight",
                                                          "LeftThumbstick",
                                                          "RightThumbstick",
                                                          "LeftBumper",
                                                          "RightBumper",
                                                          "LeftTrigger",
                                                          "RightTrigger",
                                                          "Menu",
                                                          "View",
                                                          "LeftThumbstickShift",
                                                          "RightThumbstickShift",
                                                          "TouchSlide",
                                                          "TouchTap"});
    return table.NameOr(value, UnknownName());
}

const std::string& GamepadThumbstickToString(int32_t value)
{
    static const CNameTable table =
        CNameTable::Sequence({"None", "LeftThumbstick", "RightThumbstick", "Touchpad"});
    return table.NameOr(value, UnknownName());
}

const std::string& GamepadTriggerToString(int32_t value)
{
    static const CNameTable table = CNameTable::Sequence({"None", "LeftTrigger", "RightTrigger"});
    return table.NameOr(value, UnknownName());
}

namespace
{
const CNameTable& SoundKinds()
{
    static const CNameTable table = CNameTable::Sequence({"Sound", "VoiceOver", "Music"});
    return table;
}
} // namespace

const std::string& SoundKindToString(int32_t value)
{
    return SoundKinds().NameOr(value, UnknownName());
}

const std::string& QualityLevelToString(int32_t value)
{
    static const CNameTable table = CNameTable::Sequence({"VeryLow", "Low", "Default", "High", "VeryHigh"});
    return table.NameOr(value, UnknownName());
}

const std::string& GamepadInputActionToString(int32_t value)
{
    static const CNameTable table = CNameTable::Sequence({"None",
                                                          "Select",
                                                          "Deselect",
                                                          "Press",
                                                          "SlideLeft",
                                                          "SlideRight",
                                                          "Check",
                                                          "Switch",
                                                          "SwitchCloseUp",
                                                          "SwitchBack",
                                                          "Zoom",
                                                          "Pick",
                                                          "Examine",
                                                          "UseItem",
                                                          "Skip",
                                                          "Grab",
                                                          "PutBack",
                                                          "UseItemV2",
                                                          "View",
                                                          "ViewEnd",
                                                          "TabLeft",
                                                          "TabRight",
                                                          "PickHO",
                                                          "Miss",
                                                          "Step",
                                                          "AttemptItemUse",
                                                          "AttemptItemV2Use",
                                                          "MoveLeft",
                                                          "MoveRight",
                                                          "MoveUp",
                                                          "MoveDown",
                                                          "RotateCW",
                                                          "RotateCCW",
                                                          "ShowMinigameHelp",
                                                          "HideMinigameHelp",
                                                          "Talk",
                                                          "EvidenceZoom",
                                                          "Reset"});
    return table.NameOr(value, UnknownName());
}

int32_t ImageContainerFromString(std::string_view name)
{
    static const CNameTable table = CNameTable::Sequence({"DDS", "PVR", "PKM", "JPG"});
    return table.ValueOf(name, 5);
}

int32_t TextureFormatFromString(std::string_view name)
{
    static const CNameTable table = CNameTable::Sequence(
        {"DXT5", "A8R8G8B8", "OGLPVRTC4", "OGL4444", "OGL8888", "ETC1", "OGLPVRTC2", "JPG"});
    return table.ValueOf(name, 9);
}

int32_t SoundKindFromString(std::string_view name)
{
    return SoundKinds().ValueOf(name, 4);
}

int32_t CompressionQualityLevel(int32_t value)
{
    return value >= 0 && value <= 4 ? value + 1 : 1;
}

int32_t GamepadButtonToThumbstick(int32_t button)
{
    switch (button)
    {
    case 9:  // LeftThumbstick
    case 17: // LeftThumbstickShift
        return 1;
    case 10: // RightThumbstick
    case 18: // RightThumbstickShift
        return 2;
    case 19: // TouchSlide
        return 3;
    default:
        return 0;
    }
}

void ParseCredentialsWords(std::string_view word, std::vector<int32_t>& values, bool& all)
{
    values.clear();
    all = word.empty() || word == "all";
    if (all)
    {
        values.assign(std::begin(kAllCredentials), std::end(kAllCredentials));
        return;
    }
    for (const SCredentialWord& entry : kCredentialWords)
    {
        if (word == entry.word)
            values.push_back(entry.value);
    }
}

std::string AchievementEventToString(const SAchievementEvent& event)
{
    const int time = static_cast<int>(event.m_Value * 100.0f);
    std::string line = "Game event ";
    line += Util::Format("%3d:%02d:%02d: ", time / 6000, (time / 100) % 60, time % 100);
    if (event.m_Attribute != AEA_NONE)
        line += ToString(event.m_Attribute) + ' ';
    line += ToString(event.m_Event) + ' ';
    if (event.m_Related)
        line += '"' + event.m_Related->GetName() + "\" ";
    line += ToString(event.m_Category);
    if (event.m_Source)
        line += " from \"" + event.m_Source->GetName() + "\" ";
    return line;
}
} // namespace ox
