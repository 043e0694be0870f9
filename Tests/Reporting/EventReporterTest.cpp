// The event reporter: the records it builds, the routes that deliver them to
// the event-tracking service, and the session object.

#include "EventReporter/EventReporter.h"
#include "EventReporter/EventReportingServices.h"
#include "EventReporter/EventTrackingSession.h"
#include "EventReporter/IEventReportingProject.h"
#include "EventReporter/IEventTrackingService.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
namespace
{
// One call that reached the service.
struct SDelivery
{
    std::string m_Route; // "event", "game", "session", "consent", "firstinput"
    std::string m_Text;  // the record or the session identifier
    intptr_t m_Value = 0;
    bool m_JustCreated = false;
};

class CRecordingService final : public IEventTrackingService
{
public:
    void StartSession(const std::string& sessionId, bool justCreated) override
    {
        m_Calls.push_back({"session", sessionId, 0, justCreated});
    }
    void ReportEvent(const std::string& record) override { m_Calls.push_back({"event", record}); }
    void ReportGameEvent(const std::string& record, intptr_t value) override
    {
        m_Calls.push_back({"game", record, value});
    }
    void GiveConsent() override { m_Calls.push_back({"consent", ""}); }
    void NotifyFirstInput() override { m_Calls.push_back({"firstinput", ""}); }

    std::vector<SDelivery> m_Calls;
};

class CFakeFeaturePack final : public IEventTrackingProvider
{
public:
    std::shared_ptr<IEventTrackingService> GetEventTrackingService() override { return m_Service; }
    std::shared_ptr<IEventTrackingService> m_Service;
};

class CFakeProject final : public IEventReportingProject
{
public:
    int32_t GetGameContentMode() const override { return m_HasGameContent ? m_Mode : 4; }
    bool HasGameContent() const override { return m_HasGameContent; }
    bool GetGameContentReportFlag() const override { return m_HasGameContent && m_ReportFlag; }
    intptr_t GetGameContentValue() const override { return m_HasGameContent ? m_Value : 0; }
    std::string GetCurrentLocationHierarchyName() const override { return m_Location; }
    bool IsFastForwarding() const override { return m_FastForwarding; }

    bool m_HasGameContent = true;
    int32_t m_Mode = 0;
    bool m_ReportFlag = true;
    intptr_t m_Value = 77;
    std::string m_Location = "Castle";
    bool m_FastForwarding = false;
};

class EventReporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_FeaturePack->m_Service = m_Service;
        EventReportingServices().m_FeaturePack = [this] { return m_FeaturePack; };
        m_Reporter.SetProject(m_Project);
    }
    void TearDown() override { EventReportingServices() = SEventReportingServices(); }

    // The only call that reached the service.
    SDelivery Single()
    {
        EXPECT_EQ(m_Service->m_Calls.size(), 1u);
        return m_Service->m_Calls.empty() ? SDelivery{} : m_Service->m_Calls.front();
    }

    std::shared_ptr<CRecordingService> m_Service = std::make_shared<CRecordingService>();
    std::shared_ptr<CFakeFeaturePack> m_FeaturePack = std::make_shared<CFakeFeaturePack>();
    std::shared_ptr<CFakeProject> m_Project = std::make_shared<CFakeProject>();
    CEventReporter m_Reporter;
};

// ---- Records ----------------------------------------------------------------------------

struct SRecordCase
{
    const char* m_Name;
    std::function<void(IEventReporter&)> m_Report;
    const char* m_Route;
    const char* m_Record;
};

TEST_F(EventReporterTest, RecordsAreExact)
{
    const SRecordCase cases[] = {
        {"saved object", [](IEventReporter& r) { r.ReportEnterLocation("Save02_Castle.Door"); }, "game",
         R"("event":"enterlocation","location":"Castle","object":"Door","gamecontent":"0")"},
        {"saved CE object", [](IEventReporter& r) { r.ReportEnterLocation("SaveCE01_Tower"); }, "game",
         R"("event":"enterlocation","location":"Tower","object":"","gamecontent":"0")"},
        {"no underscore after Save", [](IEventReporter& r) { r.ReportEnterLocation("SaveBox.Lid"); }, "game",
         R"("event":"enterlocation","location":"SaveBox","object":"Lid","gamecontent":"0")"},
        {"null path", [](IEventReporter& r) { r.ReportShowMap(nullptr); }, "game",
         R"("event":"showmap","location":"","object":"","gamecontent":"0")"},
        {"object keeps later dots", [](IEventReporter& r) { r.ReportStartMinigame("Lab.Desk.Safe"); }, "game",
         R"("event":"startmg","location":"Lab","object":"Desk.Safe","gamecontent":"0")"},
        {"finish minigame", [](IEventReporter& r) { r.ReportFinishMinigame("Lab.Safe", 1); }, "game",
         R"("event":"finishmg","location":"Lab","object":"Safe","eventdata":"1","gamecontent":"0")"},
        {"hidden-object game", [](IEventReporter& r) { r.ReportStartHOGame("Attic.HO"); }, "game",
         R"("event":"startho","location":"Attic","object":"HO","gamecontent":"0")"},
        {"negative data", [](IEventReporter& r) { r.ReportSkipMinigame("Lab.Safe", -3); }, "game",
         R"("event":"skipmg","location":"Lab","object":"Safe","eventdata":"-3","gamecontent":"0")"},
        {"hint as 1", [](IEventReporter& r) { r.ReportUseHint("Hall.Clock", true); }, "game",
         R"("event":"usehint","location":"Hall","object":"Clock","eventdata":"1","gamecontent":"0")"},
        {"difficulty", [](IEventReporter& r) { r.ReportDifficultyChanged(2); }, "game",
         R"("event":"difficultychanged","location":"","object":"","eventdata":"2","gamecontent":"0")"},
        {"voice overs off", [](IEventReporter& r) { r.ReportVoiceOversEnabledChanged(false); }, "game",
         R"("event":"voiceoversenabledchanged","location":"","object":"","eventdata":"0","gamecontent":"0")"},
        {"item collect", [](IEventReporter& r) { r.ReportItemCollect("Save01_Key", "Hall"); }, "game",
         R"("event":"itemcollect","location":"Hall","object":"Key","gamecontent":"0")"},
        {"item use in a dotted location",
         [](IEventReporter& r) { r.ReportItemGoodUse("Save01_Key.Tip", "Hall.Zoom", 3); }, "game",
         R"("event":"itemgooduse","location":"Hall","object":"Zoom.Key.Tip","eventdata":"3","gamecontent":"0")"},
        {"achievements at the current location", [](IEventReporter& r) { r.ReportShowAchievementsDialog(); },
         "game", R"("event":"showachievementsdialog","location":"Castle","object":"","gamecontent":"0")"},
        {"rate prompt at the current location", [](IEventReporter& r) { r.ReportShowRatePrompt(5); }, "game",
         R"("event":"showrateprompt","location":"Castle","object":"","eventdata":"5","gamecontent":"0")"},
        {"custom event as given",
         [](IEventReporter& r) { r.ReportCustomEventAt("found", "Save01_Obj", "Loc.Sub", 4, true); }, "game",
         R"("event":"found","location":"Loc.Sub","object":"Save01_Obj","eventdata":"4","gamecontent":"0")"},
        {"help dialog", [](IEventReporter& r) { r.ReportShowHelpDialog(); }, "game",
         R"("event":"showhelpdialog","gamecontent":"0")"},
        {"newsletter is always outside", [](IEventReporter& r) { r.ReportOpenNewsletter(); }, "event",
         R"("event":"opennewsletter","gamecontent":"0")"},
    };
    for (const SRecordCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Service->m_Calls.clear();
        c.m_Report(m_Reporter);
        const SDelivery delivery = Single();
        EXPECT_EQ(delivery.m_Route, c.m_Route);
        EXPECT_EQ(delivery.m_Text, c.m_Record);
        EXPECT_EQ(delivery.m_Value, delivery.m_Route == "game" ? 77 : 0);
    }
}

// Names come from data and scripts: they must stay inside their JSON strings.
TEST_F(EventReporterTest, TextsAreEscapedAsJsonStrings)
{
    m_Reporter.ReportCustomEvent("say \"hi\"", "Lo\"c.Ob\\j\n\t\x01\xC3\xA9", true);
    EXPECT_EQ(Single().m_Text, "\"event\":\"say \\\"hi\\\"\",\"location\":\"Lo\\\"c\","
                               "\"object\":\"Ob\\\\j\\n\\t\\u0001\xC3\xA9\",\"gamecontent\":\"0\"");

    m_Service->m_Calls.clear();
    // A quote cannot close the string early and smuggle in another member.
    m_Reporter.ReportEnterLocation("Hall.Door\",\"gamecontent\":\"9");
    EXPECT_EQ(Single().m_Text,
              R"("event":"enterlocation","location":"Hall","object":"Door\",\"gamecontent\":\"9",)"
              R"("gamecontent":"0")");
}

// ---- Routes -----------------------------------------------------------------------------------

TEST_F(EventReporterTest, WithoutFeaturePackNothingHappens)
{
    EventReportingServices().m_FeaturePack = nullptr;
    m_Reporter.SetProject(nullptr);
    test::ScopedLogCapture log;
    m_Reporter.ReportStartHO("Lab.HO");
    m_Reporter.ReportOpenStrategyGuide();
    m_Reporter.GiveConsent();
    EXPECT_TRUE(m_Service->m_Calls.empty());
    EXPECT_EQ(log.Count("Empty Project!"), 0u);
}

TEST_F(EventReporterTest, WithoutProject)
{
    m_Reporter.SetProject(nullptr);
    test::ScopedLogCapture log;
    m_Reporter.ReportOpenStrategyGuide();
    const SDelivery delivery = Single();
    EXPECT_EQ(delivery.m_Route, "event");
    EXPECT_EQ(delivery.m_Text, R"("event":"openstrategyguide","gamecontent":"0")");

    m_Service->m_Calls.clear();
    m_Reporter.ReportStartHO("Lab.HO");
    EXPECT_TRUE(m_Service->m_Calls.empty());
    const std::unique_ptr<test::LogEntry> warning = log.Find("Empty Project!");
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->letter, 'w');
    EXPECT_EQ(warning->verbosity, 0);

    // Neither a new game nor a skipped cut-scene without a project, and no warning for them.
    m_Reporter.ReportStartNewGame();
    m_Reporter.ReportSkipCutscene("Intro.Movie", 1);
    m_Reporter.ReportShowRatePrompt(1);
    ASSERT_EQ(m_Service->m_Calls.size(), 1u);
    EXPECT_EQ(m_Service->m_Calls[0].m_Text,
              R"("event":"showrateprompt","location":"","object":"","eventdata":"1","gamecontent":"0")");
    EXPECT_EQ(log.Count("Empty Project!"), 1u);
}

TEST_F(EventReporterTest, ProjectThatIsGoneCountsAsNone)
{
    m_Project.reset();
    m_Reporter.ReportRateAction();
    EXPECT_EQ(Single().m_Text, R"("event":"rateaction","gamecontent":"0")");
}

TEST_F(EventReporterTest, WithoutGameContent)
{
    m_Project->m_HasGameContent = false;
    // The game route delivers nothing ...
    m_Reporter.ReportEnterLocation("Hall.Door");
    m_Reporter.ReportCustomEvent("ev", "Hall.Door", true);
    ASSERT_EQ(m_Service->m_Calls.size(), 1u);
    // ... while project and context routes go outside, numbered 4.
    EXPECT_EQ(m_Service->m_Calls[0].m_Route, "event");
    EXPECT_EQ(m_Service->m_Calls[0].m_Text,
              R"("event":"ev","location":"Hall","object":"Door","gamecontent":"4")");

    m_Service->m_Calls.clear();
    m_Reporter.ReportShowAchievementsDialog();
    EXPECT_EQ(Single().m_Text, R"("event":"showachievementsdialog","gamecontent":"4")");
    EXPECT_EQ(m_Service->m_Calls[0].m_Route, "event");
}

TEST_F(EventReporterTest, GameContentThatDoesNotReportDropsGameEvents)
{
    m_Project->m_ReportFlag = false;
    m_Reporter.ReportEnterLocation("Hall.Door");
    m_Reporter.ReportShowHelpDialog();
    EXPECT_TRUE(m_Service->m_Calls.empty());
}

TEST_F(EventReporterTest, ContextChoosesTheRoute)
{
    m_Reporter.ReportCustomEventWithData("ev", "Hall.Door", 7, false);
    m_Reporter.ReportCustomEventWithData("ev", "Hall.Door", 7, true);
    ASSERT_EQ(m_Service->m_Calls.size(), 2u);
    EXPECT_EQ(m_Service->m_Calls[0].m_Route, "event");
    EXPECT_EQ(m_Service->m_Calls[1].m_Route, "game");
    EXPECT_EQ(m_Service->m_Calls[0].m_Text, m_Service->m_Calls[1].m_Text);
}

TEST_F(EventReporterTest, NewGameOnlyInTheMainGame)
{
    m_Project->m_ReportFlag = false; // the new-game route does not ask for it
    m_Reporter.ReportStartNewGame();
    const SDelivery delivery = Single();
    EXPECT_EQ(delivery.m_Route, "game");
    EXPECT_EQ(delivery.m_Text, R"("event":"startnewgame","gamecontent":"0")");
    EXPECT_EQ(delivery.m_Value, 0);

    m_Service->m_Calls.clear();
    m_Project->m_Mode = 1;
    m_Reporter.ReportStartNewGame();
    m_Project->m_HasGameContent = false;
    m_Reporter.ReportStartNewGame();
    EXPECT_TRUE(m_Service->m_Calls.empty());
}

TEST_F(EventReporterTest, SkippedCutsceneNotDuringPlayThrough)
{
    m_Project->m_FastForwarding = true;
    m_Reporter.ReportSkipCutscene("Intro.Movie", 1);
    EXPECT_TRUE(m_Service->m_Calls.empty());
    m_Project->m_FastForwarding = false;
    m_Project->m_Mode = 2;
    m_Reporter.ReportSkipCutscene("Intro.Movie", 1);
    EXPECT_EQ(
        Single().m_Text,
        R"("event":"skipcutscene","location":"Intro","object":"Movie","eventdata":"1","gamecontent":"2")");
}

TEST_F(EventReporterTest, ServiceNotifications)
{
    m_Reporter.GiveConsent();
    m_Reporter.NotifyFirstInput();
    ASSERT_EQ(m_Service->m_Calls.size(), 2u);
    EXPECT_EQ(m_Service->m_Calls[0].m_Route, "consent");
    EXPECT_EQ(m_Service->m_Calls[1].m_Route, "firstinput");
}

TEST_F(EventReporterTest, FeaturePackWithoutServiceDropsEverything)
{
    m_FeaturePack->m_Service.reset();
    test::ScopedLogCapture log;
    m_Reporter.ReportEnterLocation("Hall.Door");
    m_Reporter.ReportOpenNewsletter();
    m_Reporter.ReportStartNewGame();
    m_Reporter.GiveConsent();
    EXPECT_TRUE(m_Service->m_Calls.empty());
    EXPECT_EQ(log.Count("Empty Project!"), 0u);
}

// ---- Session -------------------------------------------------------------------------------------

class EventTrackingSessionTest : public EventReporterTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        EventReporterTest::SetUp();
    }

    // The session saved from one hierarchy and loaded into another.
    std::shared_ptr<CEventTrackingSession> SaveAndLoad(const std::shared_ptr<CHierarchyObject>& session)
    {
        auto stream = Util::CreateMemoryStream();
        EXPECT_TRUE(m_Source->SaveSubtreeStream(*Util::CreateStreamWriter(stream, false), *session));
        auto reader = Util::CreateStreamReader(
            Util::CreateMemoryStream(stream->GetData(), stream->GetSize(), false, true, nullptr), false);
        SCloneContext context;
        return std::dynamic_pointer_cast<CEventTrackingSession>(
            m_Target->LoadSubtreeStream(*reader, m_Target->GetRoot(), context));
    }

    std::shared_ptr<CHierarchy> m_Source = MakeHierarchy("hud");
    std::shared_ptr<CHierarchy> m_Target = MakeHierarchy("hud2");

private:
    static std::shared_ptr<CHierarchy> MakeHierarchy(const char* name)
    {
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(name);
        hierarchy->CreateObject("root", "CHierarchyObject", nullptr);
        return hierarchy;
    }
};

TEST_F(EventTrackingSessionTest, FieldIsHiddenText)
{
    const std::shared_ptr<CClassField> field =
        CEventTrackingSession::GetStaticTypeInfo()->FindMemberByName("", "Session ID");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetFlags() & CFF_HIDDEN, uint32_t(CFF_HIDDEN));
}

TEST_F(EventTrackingSessionTest, NewSessionGetsAnIdentifierAndAnnouncesIt)
{
    auto session = std::dynamic_pointer_cast<CEventTrackingSession>(
        m_Source->CreateObject("EventTrackingSession", "CEventTrackingSession", m_Source->GetRoot()));
    ASSERT_TRUE(session);
    const SDelivery delivery = Single();
    EXPECT_EQ(delivery.m_Route, "session");
    EXPECT_TRUE(delivery.m_JustCreated);
    EXPECT_EQ(delivery.m_Text, session->GetSessionId());
    // Eleven decimal numbers joined by ':'.
    const std::string& id = session->GetSessionId();
    EXPECT_EQ(std::count(id.begin(), id.end(), ':'), 10);
    EXPECT_EQ(id.find_first_not_of("-0123456789:"), std::string::npos);

    // Loaded again, it keeps its identifier and announces it once, as not new.
    m_Service->m_Calls.clear();
    const std::shared_ptr<CEventTrackingSession> loaded = SaveAndLoad(session);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetSessionId(), id);
    const SDelivery again = Single();
    EXPECT_EQ(again.m_Text, id);
    EXPECT_FALSE(again.m_JustCreated);
}

TEST_F(EventTrackingSessionTest, LoadedWithoutIdentifierStaysEmpty)
{
    auto session =
        m_Source->CreateObject("EventTrackingSession", "CEventTrackingSession", m_Source->GetRoot());
    ASSERT_TRUE(session);
    ASSERT_TRUE(CEventTrackingSession::GetStaticTypeInfo()
                    ->FindMemberByName("", "Session ID")
                    ->FromString(session.get(), ""));
    m_Service->m_Calls.clear();
    const std::shared_ptr<CEventTrackingSession> loaded = SaveAndLoad(session);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->GetSessionId().empty());
    EXPECT_TRUE(m_Service->m_Calls.empty());
}

TEST_F(EventTrackingSessionTest, WithoutServiceStillGetsAnIdentifier)
{
    EventReportingServices().m_FeaturePack = nullptr;
    auto session = std::dynamic_pointer_cast<CEventTrackingSession>(
        m_Source->CreateObject("EventTrackingSession", "CEventTrackingSession", m_Source->GetRoot()));
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->GetSessionId().empty());
    EXPECT_TRUE(m_Service->m_Calls.empty());
}
} // namespace
} // namespace ox
