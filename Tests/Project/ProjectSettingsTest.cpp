#include "ProjectObjects/ProjectSettings.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "LogCapture.h"
#include "ProjectFixture.h"
#include "ProjectObjects/DifficultySettings.h"
#include "ProjectObjects/ProfileMonitor.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectResources.h"
#include "ProjectObjects/ProjectServices.h"
#include "ProjectObjects/TextIcons.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"
#include "SchemaAndProperty/Property.h"

#include <gtest/gtest.h>

namespace ox
{
// Hears the flag's property-change notifications.
class CFlagNoticeProbe : public CProject_Flag
{
    OX_RTTI_CLASS(CFlagNoticeProbe, CProject_Flag)
public:
    void OnPropertyChange(const CClassField& field) override
    {
        m_Notices.push_back(field.GetName() + "=" + GetValue());
        CProject_Flag::OnPropertyChange(field);
    }
    std::vector<std::string> m_Notices;
};

OX_RTTI_IMPLEMENT(CFlagNoticeProbe, "CFlagNoticeProbe", 0)

bool CFlagNoticeProbe::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class ProjectSettingsTest : public test::ProjectFixture
{
protected:
    static void Set(CRttiClass& object, const char* group, const char* name, const std::string& text)
    {
        std::shared_ptr<IProperty> property = object.GetProperty(group, name);
        ASSERT_TRUE(property) << name;
        property->SetValue(text);
    }
};

TEST_F(ProjectSettingsTest, DifficultyLevelsAndTutorialGroups)
{
    auto settings = Make<CProject_DifficultySettings>("difficulty");
    auto list = m_Hierarchy->CreateObject("Predefined Difficulty Settings", "CGroup", settings);
    auto easy = Make<CPredefinedGameDifficulty>("Easy", list);
    m_Hierarchy->CreateObject("note", "CHierarchyObject", list);
    auto hard = Make<CPredefinedGameDifficulty>("Hard", list);
    auto groups = m_Hierarchy->CreateObject("Tutorial Groups", "CGroup", settings);
    Make<CTutorialGroup>("DEFAULT", groups);
    Make<CTutorialGroup>("Inventory", groups);
    ASSERT_TRUE(easy && hard);

    // A fresh level has exactly the defaults.
    const SDifficultySettings& values = easy->GetValues();
    EXPECT_EQ(values.m_GlimmeringFrequency, 6.0f);
    EXPECT_EQ(values.m_MinigameSkipRecharge, 10.0f);
    EXPECT_EQ(values.m_HOHintRecharge, 5.0f);
    EXPECT_EQ(values.m_HintRecharge, 5.0f);
    EXPECT_EQ(values.m_PunishSeverity, 0.25f);
    EXPECT_EQ(values.m_ClicksToPunish, 10);
    EXPECT_EQ(values.m_ClickTimeToPunish, 4.0f);
    EXPECT_EQ(values.m_PunishmentTime, 3.0f);
    EXPECT_TRUE(values.m_GlimmeringEnabled && values.m_ItemGlitter && values.m_TutorialsEnabled &&
                values.m_ShowAvailableActions && values.m_HintAndSkipEnabled && values.m_PunishmentEnabled);
    ASSERT_TRUE(easy->SetPropertyText("DifficultySettings", "HO Clicks to Punish", "7"));
    EXPECT_EQ(easy->GetValues().m_ClicksToPunish, 7);

    easy->OnLoad();
    settings->OnLoad();
    EXPECT_EQ(easy->GetValues().m_IdText, GuidToString(easy->GetGUID()))
        << "profiles name a level by its GUID";
    ASSERT_EQ(settings->GetPredefinedLevels().size(), 2u);
    EXPECT_EQ(easy->GetIndex(), 0);
    EXPECT_EQ(hard->GetIndex(), 2) << "children of other classes count for the position";
    ASSERT_TRUE(settings->GetDefaultTutorialGroup());
    EXPECT_EQ(settings->GetDefaultTutorialGroup()->GetName(), "DEFAULT");
    EXPECT_FALSE(settings->FindTutorialGroup("default")) << "exact names";
    EXPECT_EQ(settings->GetTutorialGroupNames(), (std::vector<std::string>{"DEFAULT", "Inventory"}));
    EXPECT_EQ(CProject_DifficultySettings::GetInstance(), settings);
}

TEST_F(ProjectSettingsTest, LoadingEnsuresTheDefaultTutorialGroupComesFirst)
{
    // Groups present before loading; what the list holds after.
    struct SCase
    {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const SCase kCases[] = {
        {{}, {"DEFAULT"}},
        {{"Inventory", "Default"}, {"DEFAULT", "Inventory"}},
        {{"Inventory", "DEFAULT", "Hints"}, {"DEFAULT", "Inventory", "Hints"}},
    };
    for (const SCase& test : kCases)
    {
        auto settings = Make<CProject_DifficultySettings>("difficulty");
        if (!test.before.empty())
        {
            auto groups = m_Hierarchy->CreateObject("Tutorial Groups", "CGroup", settings);
            for (const std::string& name : test.before)
                Make<CTutorialGroup>(name.c_str(), groups);
        }
        settings->OnLoad();
        EXPECT_EQ(settings->GetTutorialGroupNames(), test.after) << test.before.size();
        ASSERT_TRUE(settings->GetDefaultTutorialGroup());
        EXPECT_EQ(settings->FindTutorialGroup("DEFAULT"), settings->GetDefaultTutorialGroup());
        settings->OnLoad();
        EXPECT_EQ(settings->GetTutorialGroupNames(), test.after) << "a second load adds nothing";
        m_Hierarchy->RemoveObject(settings);
    }
}

TEST_F(ProjectSettingsTest, OnlyAnEditedListIsRebuiltOnChange)
{
    for (const bool editing : {false, true})
    {
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create("settings", editing);
        auto settings = std::static_pointer_cast<CProject_DifficultySettings>(hierarchy->CreateObject(
            "difficulty", CProject_DifficultySettings::GetStaticTypeInfoRaw(), nullptr));
        auto list = hierarchy->CreateObject("Predefined Difficulty Settings", "CGroup", settings);
        auto level = std::static_pointer_cast<CPredefinedGameDifficulty>(
            hierarchy->CreateObject("Easy", CPredefinedGameDifficulty::GetStaticTypeInfoRaw(), list));
        ASSERT_TRUE(settings && level);
        CClassTypeInfo* type = settings->GetTypeInfoRaw();
        CClassField* other = type->FindFieldRaw("Custom difficulty level name");
        CClassField* levels = type->FindFieldRaw("Predefined Difficulty Settings");
        ASSERT_TRUE(other && levels);

        settings->OnPropertyChange(*other);
        EXPECT_TRUE(settings->GetPredefinedLevels().empty()) << "another property, editing " << editing;
        settings->OnPropertyChange(*levels);
        EXPECT_EQ(settings->GetPredefinedLevels().size(), editing ? 1u : 0u) << "editing " << editing;
    }
}

TEST_F(ProjectSettingsTest, TheProjectKeepsTheFirstSettingsAndEachTypedHUDOnce)
{
    auto difficulty = Make<CProject_DifficultySettings>("difficulty");
    auto secondDifficulty = Make<CProject_DifficultySettings>("difficulty2");
    auto tap = Make<CProject_TapSettings>("tap");
    auto secondTap = Make<CProject_TapSettings>("tap2");
    test::ScopedLogCapture log;
    difficulty->OnLoad();
    secondDifficulty->OnLoad();
    tap->OnLoad();
    secondTap->OnLoad();
    EXPECT_EQ(log.Count("DifficultySettings already registered! Skipping!"), 1u);
    EXPECT_EQ(log.Count("TapSettings already registered! Skipping!"), 1u);
    EXPECT_EQ(m_Project->GetDifficultySettings(), difficulty);
    EXPECT_EQ(m_Project->GetTapSettings(), tap);

    auto hud = Make<CProject_TypedHUD>("hud");
    m_Project->RegisterTypedHUD(hud);
    m_Project->RegisterTypedHUD(hud);
    EXPECT_EQ(m_Project->GetTypedHUDs(), (std::vector<std::shared_ptr<CProject_TypedHUD>>{hud}));
}

TEST_F(ProjectSettingsTest, PunishmentDefinitionsAndPredefinedLevelsByList)
{
    auto settings = Make<CProject_DifficultySettings>("difficulty");
    auto punishments = m_Hierarchy->CreateObject("Punishment Definitions", "CGroup", settings);
    auto first = Make<CHOPunishmentDefinition>("first", punishments);
    auto second = Make<CHOPunishmentDefinition>("second", punishments);
    auto levels = m_Hierarchy->CreateObject("Predefined Difficulty Settings", "CGroup", settings);
    auto easy = Make<CPredefinedGameDifficulty>("Easy", levels);
    m_Hierarchy->CreateObject("note", "CHierarchyObject", levels);
    auto hard = Make<CPredefinedGameDifficulty>("Hard", levels);

    EXPECT_EQ(settings->GetPunishmentDefinitionCount(), 2);
    EXPECT_EQ(settings->GetPunishmentDefinition(0), first);
    EXPECT_EQ(settings->GetPunishmentDefinition(1), second);
    EXPECT_FALSE(settings->GetPunishmentDefinition(2)) << "the count itself is out of range";
    EXPECT_FALSE(settings->GetPunishmentDefinition(0xFFFFFFFFu));
    EXPECT_EQ(settings->GetPredefinedDifficulties(),
              (std::vector<std::shared_ptr<CPredefinedGameDifficulty>>{easy, hard}));
}

TEST_F(ProjectSettingsTest, TapSettingsTakeTheEarlierCountName)
{
    auto tap = Make<CProject_TapSettings>("tap");
    EXPECT_FALSE(tap->IsTapInMenu());
    EXPECT_TRUE(tap->IsTapInGame());
    EXPECT_EQ(tap->GetHighlightSwitchersOnMissTapCount(), 10);
    EXPECT_FLOAT_EQ(tap->Get3DTouchStartForce(), 0.4f);
    EXPECT_FLOAT_EQ(tap->Get3DTouchInvokeForce(), 0.8f);
    EXPECT_TRUE(tap->AreTouchEffectsOnSwitchersEnabled());

    struct SCase
    {
        const char* name;
        int expected;
    };
    for (const SCase& c : {SCase{"Miss Tap Count In Game", 7}, SCase{"Miss Tap Count In Game ", 10},
                           SCase{"miss tap count in game", 10}})
    {
        auto fresh = Make<CProject_TapSettings>("fresh");
        const int taken = fresh->LoadMissingField(c.name, "", "7");
        EXPECT_EQ(taken != 0, c.expected == 7) << c.name;
        EXPECT_EQ(fresh->GetHighlightSwitchersOnMissTapCount(), c.expected) << c.name;
    }
}

TEST_F(ProjectSettingsTest, FlagValuesMustParseAsTheirType)
{
    struct SCase
    {
        int32_t type;
        const char* value;
        bool kept;
    };
    const SCase kCases[] = {
        {CProject_Flag::Integer, "12", true},
        {CProject_Flag::Integer, "1.5", false},
        {CProject_Flag::Float, "1.5", true},
        {CProject_Flag::Float, "1.5x", false},
        {CProject_Flag::Boolean, " TRUE", true},
        {CProject_Flag::Boolean, "0", true},
        {CProject_Flag::Boolean, "yes", false},
        {CProject_Flag::Text, "anything", true},
        {0x10000000, "1", false},
    };
    for (const SCase& c : kCases)
    {
        auto flag = Make<CProject_Flag>("flag");
        ASSERT_TRUE(flag->SetPropertyText("", "Type", std::to_string(c.type)));
        Set(*flag, "", "Value", c.value);
        EXPECT_EQ(flag->GetValue(), c.kept ? c.value : "") << c.type << " " << c.value;
    }
    auto loaded = Make<CProject_Flag>("loaded");
    m_Hierarchy->CreateObject("child", "CHierarchyObject", loaded);
    m_Hierarchy->CreateObject("child2", "CHierarchyObject", loaded);
    loaded->OnLoad();
    EXPECT_TRUE(loaded->GetChildren().empty()) << "flags keep no children";
}

TEST_F(ProjectSettingsTest, AClearedFlagValueIsNotifiedAndAnEmptyOneNeverChecked)
{
    auto flag = Make<CFlagNoticeProbe>("flag");
    ASSERT_TRUE(flag);
    Set(*flag, "", "Type", std::to_string(CProject_Flag::Integer));
    EXPECT_EQ(flag->m_Notices, (std::vector<std::string>{"Type="})) << "an empty value is never checked";
    flag->m_Notices.clear();
    Set(*flag, "", "Value", "1.5");
    EXPECT_EQ(flag->GetValue(), "");
    EXPECT_EQ(flag->m_Notices, (std::vector<std::string>{"Value=1.5", "Value="}))
        << "listeners see the value cleared";

    // A type change checks the value it finds.
    Set(*flag, "", "Value", "12");
    Set(*flag, "", "Type", std::to_string(CProject_Flag::Boolean));
    EXPECT_EQ(flag->GetValue(), "");
}

TEST_F(ProjectSettingsTest, ResourceMessagesAndTypes)
{
    auto texture = Make<CProject_TextureResource>("tex");
    texture->SetMessage("a", "b", "c", "x");
    EXPECT_EQ(texture->GetMessage("a", "b", "c"), "x");
    EXPECT_EQ(texture->GetMessageKeys(), (std::vector<std::string>{"a-b-c"}));
    texture->SetMessage("d", "e", "f", "y");
    texture->SetMessage("g", "h", "i", "z");
    texture->SetMessage("d", "e", "f", "");
    EXPECT_FALSE(texture->HasMessage("d", "e", "f"));
    EXPECT_EQ(texture->GetMessage("g", "h", "i"), "z") << "the others stay paired";
    EXPECT_EQ(texture->GetErrorMessages(), (std::vector<std::string>{"x", "z"}));

    // A file may leave the two lists of different lengths.
    ASSERT_TRUE(texture->SetPropertyText("", "MessageKeys", "a-b-c|d-e-f|g-h-i"));
    ASSERT_TRUE(texture->SetPropertyText("", "ErrorMessages", "only"));
    ASSERT_EQ(texture->GetMessageKeys().size(), 3u);
    ASSERT_EQ(texture->GetErrorMessages().size(), 1u);
    EXPECT_EQ(texture->GetMessage("a", "b", "c"), "only");
    EXPECT_FALSE(texture->HasMessage("g", "h", "i")) << "a key without its text is no message";
    EXPECT_EQ(texture->GetMessage("g", "h", "i"), "");
    texture->SetMessage("g", "h", "i", "");
    texture->SetMessage("j", "k", "l", "w");
    EXPECT_EQ(texture->GetMessage("j", "k", "l"), "w");
    EXPECT_EQ(texture->GetMessageKeys().size(), texture->GetErrorMessages().size());

    // Never-typed entries read as their own kind.
    auto video = Make<CProject_VideoResource>("video");
    auto sound = Make<CProject_SoundResource>("sound");
    EXPECT_EQ(video->GetResourceType(), 2);
    EXPECT_EQ(sound->GetResourceType(), 13);
    auto fresh = Make<CProject_TextureResource>("fresh");
    EXPECT_EQ(fresh->GetResourceType(), 0);
    fresh->SetResourceType(0);
    int stored = 0;
    ASSERT_TRUE(fresh->GetIntProperty("", "Resource type", stored));
    EXPECT_EQ(stored, 13) << "storing 0 into a fresh texture entry keeps 13";
    fresh->SetResourceType(5);
    EXPECT_EQ(fresh->GetResourceType(), 5);
}

TEST_F(ProjectSettingsTest, ScaledTexturesAreNotSharpenedAndVideoScalesExcludeTheSourceFormat)
{
    struct SCase
    {
        int code;
        bool sharpen;
    };
    for (const SCase& c : {SCase{0, true}, SCase{2, false}, SCase{3, false}, SCase{4, true}, SCase{6, true}})
    {
        auto texture = Make<CProject_TextureResource>("tex");
        ASSERT_TRUE(texture->SetPropertyText("", "Atlas downscale factor", std::to_string(c.code)));
        texture->OnLoad();
        EXPECT_EQ(texture->IsSharpenIfScaled(), c.sharpen) << c.code;
        Set(*texture, "", "Sharpen if scaled", "1");
        EXPECT_EQ(texture->IsSharpenIfScaled(), c.sharpen) << "setting it again is undone at once";
    }
    auto wrapped = Make<CProject_TextureResource>("wrapped");
    ASSERT_TRUE(wrapped->SetPropertyText("", "Atlas downscale factor", "2"));
    Set(*wrapped, "", "Is wrapped", "1");
    EXPECT_TRUE(wrapped->IsSharpenIfScaled()) << "another property leaves it alone";
    EXPECT_EQ(wrapped->GetAtlasCategory(), 1) << "a stored 0 reads as 1";

    auto video = Make<CProject_VideoResource>("video");
    Set(*video, "", "Size scale", "0.5");
    Set(*video, "", "Force source format", "1");
    EXPECT_FLOAT_EQ(video->GetSizeScale(), 1.0f);
    EXPECT_FLOAT_EQ(video->GetBitrateScale(), 1.0f);
    Set(*video, "", "Bitrate scale", "0.5");
    EXPECT_FALSE(video->IsForceSourceFormat());
    Set(*video, "", "Force source format", "0");
    EXPECT_FLOAT_EQ(video->GetBitrateScale(), 0.5f) << "turning it off changes nothing";
}

TEST_F(ProjectSettingsTest, RenderEffectChannelsAndTheFirstConfiguration)
{
    auto first = Make<CRenderEffectsConfig>("first");
    ASSERT_TRUE(first->SetPropertyText("Creepy", "Allow For Channel 3", "1"));
    EXPECT_EQ(first->GetAllChannels(), 0x8u);
    EXPECT_TRUE(first->IsAllowedForChannel(3));
    EXPECT_NE(first->FindPropertyField("Creepy", "Allow For Channel 3")->GetFlags() & 0x1000u, 0u)
        << "only the word is stored";
    first->OnLoad();
    auto second = Make<CRenderEffectsConfig>("second");
    second->OnLoad();
    EXPECT_EQ(CRenderEffectsConfig::GetCurrent(), first);
    m_Hierarchy->RemoveObject(first);
    first.reset();
    EXPECT_FALSE(CRenderEffectsConfig::GetCurrent()) << "held weakly";
}

TEST_F(ProjectSettingsTest, TextIconRecordsKeysAndCodePoints)
{
    auto icons = Make<CProject_TextIcons>("icons");
    auto coin = Make<CTextIconDefinition>("coin", icons);
    auto other = Make<CTextIconDefinition>("coin", Make<CHierarchyObject>("sub", icons));
    ASSERT_TRUE(coin && other);
    EXPECT_EQ(CProject_TextIcons::FindRegistry(*other), icons.get()) << "the nearest registry above";

    icons->RegisterIcon(*coin);
    icons->GetRecords()[0].m_State = STextIconRecord::Published;
    icons->RegisterIcon(*other);
    ASSERT_EQ(icons->GetRecords().size(), 1u) << "one record per name";
    EXPECT_EQ(icons->GetRecords()[0].m_State, STextIconRecord::Waiting);
    EXPECT_EQ(icons->GetRecords()[0].m_Definition.lock(), other);
    EXPECT_TRUE(icons->AreIconsDirty());

    icons->RemoveIcon(*coin);
    EXPECT_EQ(icons->GetRecords()[0].m_State, STextIconRecord::Waiting) << "no record names that definition";
    icons->RemoveIcon(*other);
    EXPECT_EQ(icons->GetRecords()[0].m_State, STextIconRecord::Failed);
    EXPECT_TRUE(icons->GetRecords()[0].m_Definition.expired());

    STextIconRecord record;
    record.m_Name = "coin";
    EXPECT_EQ(CProject_TextIcons::GetFrameKey(record, 2), "coin_FRAME_2");
    EXPECT_EQ(CProject_TextIcons::GetFrameMacro(record, 2), "$(coin_FRAME_2)");

    struct SUtf8
    {
        uint32_t codePoint;
        const char* bytes;
    };
    for (const SUtf8& c : {SUtf8{0x41, "\x41"}, SUtf8{0xE9, "\xC3\xA9"}, SUtf8{0x2600, "\xE2\x98\x80"},
                           SUtf8{0x1F300, "\xF0\x9F\x8C\x80"}})
        EXPECT_EQ(CProject_TextIcons::CodePointToUtf8(c.codePoint), c.bytes) << std::hex << c.codePoint;

    EXPECT_EQ(CProject_TextIcons::FindFreeCodePoint({}), 0x2600u);
    EXPECT_EQ(CProject_TextIcons::FindFreeCodePoint({0x2600, 0x2601}), 0x2602u);
    EXPECT_EQ(CProject_TextIcons::FindFreeCodePoint({}, 0x27C0), 0x1F300u)
        << "the gap between blocks is skipped";
    EXPECT_EQ(CProject_TextIcons::FindFreeCodePoint({}, 0x1F650), 0x1F680u);
    EXPECT_EQ(CProject_TextIcons::FindFreeCodePoint({}, 0x1F700), 0u) << "exhausted";
}

TEST_F(ProjectSettingsTest, TheLiveTileMonitorLeavesTheProfileManagerWithItsManager)
{
    std::vector<std::shared_ptr<IProfileMonitor>> listeners;
    ProjectServices().m_AddProfileMonitor = [&listeners](const std::shared_ptr<IProfileMonitor>& monitor)
    { listeners.push_back(monitor); };
    ProjectServices().m_RemoveProfileMonitor = [&listeners](const std::shared_ptr<IProfileMonitor>& monitor)
    { std::erase(listeners, monitor); };

    auto manager = Make<CProject_LiveTileManager>("tiles");
    manager->OnCreate(false);
    manager->OnLoad();
    manager->OnLoad();
    ASSERT_EQ(listeners.size(), 1u) << "each new monitor replaces the previous one";
    EXPECT_EQ(listeners.front(), manager->GetProfileMonitor());

    std::weak_ptr<IProfileMonitor> monitor = manager->GetProfileMonitor();
    manager->Deinitialize(3);
    EXPECT_TRUE(listeners.empty());
    EXPECT_FALSE(manager->GetProfileMonitor());
    EXPECT_TRUE(monitor.expired()) << "nothing keeps the monitor once its manager is gone";
    ProjectServices() = SProjectServices();
}
namespace
{
// A check context with build settings for one platform (none: -1) that
// keeps the reports.
class CTileChecks : public ITriggerConnectionReporter, public IBuildContext
{
public:
    explicit CTileChecks(int32_t platform) : m_Platform(platform) {}
    void Report(const std::string& category, const std::string& message, int, const VELL_GUID&) override
    {
        EXPECT_EQ(category, "Live Tile Errors");
        m_Messages.push_back(message);
    }
    bool GetBuildPlatform(int32_t& platform) override
    {
        platform = m_Platform;
        return m_Platform >= 0;
    }
    std::vector<std::string> m_Messages;

private:
    int32_t m_Platform;
};
} // namespace

TEST_F(ProjectSettingsTest, LiveTileChecksAndFilesForTheStorePlatforms)
{
    auto manager = Make<CProject_LiveTileManager>("tiles");
    const std::string name = manager->GetNameAbsolute();
    const std::string regularMissing =
        "Not enough values or empty values in property \"Default Live Tiles\" of object: " + name;
    const std::string same =
        "Names for regular and wide version of certain live tiles are the same, they must differ! Object: " +
        name;
    struct SCase
    {
        std::vector<std::string> regular;
        std::vector<std::string> wide;
        int32_t platform;
        bool passes;
        std::vector<std::string> messages;
        std::vector<std::string> files;
    };
    const std::vector<SCase> cases = {
        {{"a", "b"},
         {"A", "B", "C"},
         13,
         false,
         {"Default tiles amount differs from Default Wide Tiles amount.", regularMissing},
         {"a", "b", "A", "B", "C"}},
        {{"a", "x", "y"}, {"A", "x", "y"}, 4, false, {same, same}, {"a", "x", "y", "A", "x", "y"}},
        {{"a", "b"}, {"A", "B", "C"}, 0, true, {}, {}},
        {{"a", "b"}, {"A", "B", "C"}, -1, true, {}, {}},
        {{},
         {"A"},
         13,
         false,
         {"Default tiles amount differs from Default Wide Tiles amount.", regularMissing},
         {}},
    };
    for (const SCase& c : cases)
    {
        // The lists as a loaded project file fills them.
        const_cast<std::vector<std::string>&>(manager->GetDefaultLiveTiles()) = c.regular;
        const_cast<std::vector<std::string>&>(manager->GetDefaultLiveTilesWide()) = c.wide;
        auto checks = std::make_shared<CTileChecks>(c.platform);
        EXPECT_EQ(manager->CheckTriggerConnections(checks), c.passes)
            << c.platform << " " << c.regular.size();
        EXPECT_EQ(checks->m_Messages, c.messages) << c.platform << " " << c.regular.size();
        std::vector<std::string> files;
        manager->GatherPlatformFiles(*checks, files);
        EXPECT_EQ(files, c.files) << c.platform << " " << c.regular.size();
    }
}
} // namespace
} // namespace ox
