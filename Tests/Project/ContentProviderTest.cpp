#include "HierarchyAndObjects/Hierarchy.h"
#include "LogCapture.h"
#include "Platform/Clock.h"
#include "ProjectFixture.h"
#include "ProjectObjects/ContentRequest.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/ValueTraits.h"
#include "RttiTestSupport.h"
#include "Threading/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ox
{
namespace
{
// A platform request that the test completes, from another thread.
class CFakeRequest final : public IContentRequest
{
public:
    explicit CFakeRequest(int* begun) : m_Begun(begun) {}
    void BeginAccess(std::function<void(int)> done) override
    {
        ++*m_Begun;
        s_Pending = std::move(done);
        s_Started = true;
    }
    void EndAccess() override { ++s_Ended; }
    void Cancel() override { ++s_Cancelled; }
    float GetProgress() const override { return m_Progress; }

    static inline std::function<void(int)> s_Pending;
    static inline std::atomic<bool> s_Started{false};
    static inline int s_Ended = 0;
    static inline int s_Cancelled = 0;
    float m_Progress = 0.0f;

private:
    int* m_Begun;
};

class ContentProviderTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        m_Content = Make<CProject_GameContent>("Bonus");
        m_Provider = Make<CProject_ContentProvider>("provider");
        ASSERT_TRUE(m_Project && m_Content && m_Provider);
        std::string guid;
        rtti::ToText(m_Content->GetGUID(), guid);
        ASSERT_TRUE(m_Provider->SetPropertyText("", "Downloadable Contents", guid));
        SetContentRequestFactory(
            [this](const std::vector<std::string>& tags) -> std::unique_ptr<IContentRequest>
            {
                m_Tags = tags;
                auto request = std::make_unique<CFakeRequest>(&m_Begun);
                m_Requests.push_back(request.get());
                return request;
            });
    }
    void TearDown() override
    {
        SetContentRequestFactory(nullptr);
        ProjectServices() = SProjectServices();
        CFakeRequest::s_Pending = nullptr;
        CFakeRequest::s_Started = false;
        CFakeRequest::s_Ended = CFakeRequest::s_Cancelled = 0;
    }

    // A content that the provider delivers too.
    std::shared_ptr<CProject_GameContent> Provided(const char* name)
    {
        auto content = Make<CProject_GameContent>(name);
        std::string list, guid;
        for (const auto& each : {m_Content, content})
        {
            rtti::ToText(each->GetGUID(), guid);
            list += (list.empty() ? "" : "|") + guid;
        }
        EXPECT_TRUE(m_Provider->SetPropertyText("", "Downloadable Contents", list));
        return content;
    }

    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CProject_ContentProvider> m_Provider;
    std::vector<std::string> m_Tags;
    std::vector<CFakeRequest*> m_Requests; // owned by the provider
    int m_Begun = 0;
};

using State = CProject_ContentProvider::ResourceState;

TEST_F(ContentProviderTest, TwoAcquisitionsMakeOneRequestAndHearTheEndOnce)
{
    EXPECT_EQ(CProject_ContentProvider::FindInSubtree(m_Project), m_Provider);
    ASSERT_TRUE(m_Provider->ProvidesContent(m_Content));
    std::vector<State> first, second;
    ASSERT_TRUE(m_Provider->AcquireContentAsync(m_Content, [&](State s) { first.push_back(s); }));
    ASSERT_TRUE(m_Provider->AcquireContentAsync(m_Content, [&](State s) { second.push_back(s); }));
    EXPECT_EQ(m_Begun, 1);
    EXPECT_EQ(m_Tags, (std::vector<std::string>{"Bonus"}));
    EXPECT_EQ(m_Provider->GetContentState(m_Content), State::Acquiring);

    std::thread platform([] { CFakeRequest::s_Pending(0); });
    platform.join();
    EXPECT_EQ(first, (std::vector<State>{State::Acquiring, State::Acquired}));
    EXPECT_EQ(second, (std::vector<State>{State::Acquired}));
    std::vector<std::string> names;
    m_Provider->GetAcquiredContentNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Bonus"}));

    // An acquired content answers a new holder at once, after the lock.
    std::vector<State> third;
    ASSERT_TRUE(m_Provider->AcquireContentAsync(m_Content, [&](State s) { third.push_back(s); }));
    EXPECT_EQ(third, (std::vector<State>{State::Acquired}));
    EXPECT_EQ(m_Begun, 1);

    // The last of the three holders releases the package.
    m_Provider->ReleaseContent(m_Content);
    m_Provider->ReleaseContent(m_Content);
    EXPECT_EQ(CFakeRequest::s_Ended, 0);
    m_Provider->ReleaseContent(m_Content);
    EXPECT_EQ(CFakeRequest::s_Ended, 1);
    EXPECT_EQ(m_Provider->GetContentState(m_Content), State::Released);
    m_Provider->ReleaseContent(m_Content); // never below 0
    EXPECT_EQ(CFakeRequest::s_Ended, 1);
}

TEST_F(ContentProviderTest, NothingToAcquireWithoutARequestOrForOtherContents)
{
    auto other = Make<CProject_GameContent>("Other");
    EXPECT_FALSE(m_Provider->AcquireContentAsync(other, [](State) {}));
    EXPECT_FALSE(m_Provider->AcquireContentAsync(m_Content, nullptr));
    SetContentRequestFactory(nullptr);
    EXPECT_FALSE(m_Provider->AcquireContentAsync(m_Content, [](State) {}));
    EXPECT_EQ(m_Provider->GetContentState(m_Content), State::Released);
}

TEST_F(ContentProviderTest, TheLastReleaseCancelsASurplusReleaseIsRefusedAndALateEndIsIgnored)
{
    std::vector<State> heard;
    const auto record = [&heard](State s) { heard.push_back(s); };
    ASSERT_TRUE(m_Provider->AcquireContentAsync(m_Content, record));
    ASSERT_TRUE(m_Provider->AcquireContentAsync(m_Content, record));
    m_Provider->ReleaseContent(m_Content);
    EXPECT_EQ(CFakeRequest::s_Cancelled, 0) << "one holder is left: the request keeps running";
    EXPECT_EQ(m_Provider->GetContentState(m_Content), State::Acquiring);

    test::ScopedLogCapture log;
    m_Provider->ReleaseContent(m_Content);
    EXPECT_EQ(CFakeRequest::s_Cancelled, 1);
    EXPECT_EQ(CFakeRequest::s_Ended, 0);
    EXPECT_EQ(heard, (std::vector<State>{State::Acquiring, State::Released, State::Released}));
    EXPECT_EQ(log.Count("DLC: Released \"Bonus\""), 1u);
    EXPECT_EQ(log.Count("--- Resource lock released, current lock count 0"), 1u);

    m_Provider->ReleaseContent(m_Content);
    EXPECT_EQ(log.Count("DLC: \"Bonus\" released without a holder, release refused"), 1u);
    EXPECT_EQ(CFakeRequest::s_Cancelled, 1);

    // The cancelled request still ends, on the platform's thread: nobody
    // hears of it and the package is not taken for acquired.
    std::thread platform([] { CFakeRequest::s_Pending(0); });
    platform.join();
    EXPECT_EQ(m_Provider->GetContentState(m_Content), State::Released);
    EXPECT_EQ(heard.size(), 3u);

    // The refused release left the count at 0: a new holder restarts the
    // request and its own release ends it.
    ASSERT_TRUE(m_Provider->AcquireContentAsync(m_Content, record));
    EXPECT_EQ(m_Begun, 2);
    std::thread platform2([] { CFakeRequest::s_Pending(0); });
    platform2.join();
    EXPECT_EQ(m_Provider->GetContentState(m_Content), State::Acquired);
    m_Provider->ReleaseContent(m_Content);
    EXPECT_EQ(CFakeRequest::s_Ended, 1);
}

TEST_F(ContentProviderTest, ProgressIsTheMeanOfTheAcquiringRequests)
{
    auto second = Provided("Extras");
    EXPECT_FLOAT_EQ(m_Provider->GetAcquiringProgress(), 0.0f) << "nothing acquiring";
    ASSERT_TRUE(m_Provider->AcquireContentAsync(m_Content, [](State) {}));
    const auto firstEnd = CFakeRequest::s_Pending;
    ASSERT_TRUE(m_Provider->AcquireContentAsync(second, [](State) {}));
    ASSERT_EQ(m_Requests.size(), 2u);
    m_Requests[0]->m_Progress = 0.2f;
    m_Requests[1]->m_Progress = 0.6f;
    EXPECT_FLOAT_EQ(m_Provider->GetAcquiringProgress(), 0.4f);
    EXPECT_FLOAT_EQ(m_Provider->GetContentProgress(second), 0.6f);

    firstEnd(0);
    EXPECT_FLOAT_EQ(m_Provider->GetAcquiringProgress(), 0.6f) << "an acquired request leaves the mean";
    EXPECT_FLOAT_EQ(m_Provider->GetContentProgress(m_Content), 1.0f);
    m_Provider->ReleaseContent(m_Content);
    EXPECT_FLOAT_EQ(m_Provider->GetContentProgress(m_Content), 0.0f);
    EXPECT_FLOAT_EQ(m_Provider->GetContentProgress(Make<CProject_GameContent>("Unknown")), 0.0f);
}

TEST_F(ContentProviderTest, ApplyingTellsTheAcquiredNamesThenReloadsAroundTheEngine)
{
    auto second = Provided("Extras");
    ASSERT_TRUE(m_Provider->AcquireContentAsync(m_Content, [](State) {}));
    CFakeRequest::s_Pending(0);
    ASSERT_TRUE(m_Provider->AcquireContentAsync(second, [](State) {}));

    auto map = CHierarchy::Create("loc");
    map->GetRoot();
    auto entry = Make<CProject_Location>("loc");
    SMapRecord mapRecord;
    mapRecord.m_Hierarchy = map;
    m_Project->AddMapRecord(entry, mapRecord);
    map->LoadResources();

    std::vector<std::string> steps;
    ProjectServices().m_SetAcquiredContents = [&steps](const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            steps.push_back("acquired " + name);
    };
    ProjectServices().m_ReloadEngineResources = [&steps, &map]
    { steps.push_back(map->AreResourcesLoaded() ? "engine (maps loaded)" : "engine"); };
    m_Provider->ApplyAcquiredContent();
    EXPECT_EQ(steps, (std::vector<std::string>{"acquired Bonus", "engine"}))
        << "only the acquired content; the maps' resources are out during the engine's reload";
    EXPECT_TRUE(map->AreResourcesLoaded()) << "and back afterwards";
}

TEST_F(ContentProviderTest, ContentsMigrateTheSettingsOfTheirTypeOnce)
{
    struct SCase
    {
        int type;
        const char* name;
        bool main, extras, achievements, tracking;
    };
    const SCase kCases[] = {
        {0, "Content_SE", true, false, true, true},
        {1, "Content_CE", false, false, true, false},
        {2, "Content_Extras", false, true, false, false},
        {7, "Old", true, false, true, true}, // unknown: the defaults stay
    };
    for (const SCase& c : kCases)
    {
        auto content = Make<CProject_GameContent>("Old");
        ASSERT_TRUE(content->SetPropertyText("", "Game Content Type", std::to_string(c.type)));
        test::ScopedLogCapture log;
        content->OnLoad();
        EXPECT_EQ(content->GetName(), c.name);
        EXPECT_EQ(content->IsMainContent(), c.main) << c.type;
        EXPECT_EQ(content->IsExtrasContent(), c.extras) << c.type;
        EXPECT_EQ(content->AreAchievementsAllowed(), c.achievements) << c.type;
        EXPECT_EQ(content->IsTrackingEnabled(), c.tracking) << c.type;
        EXPECT_TRUE(content->IsMigrated());
        EXPECT_EQ(log.Count("Unknown type of game content id [7]. Porting settings aborted"),
                  c.type == 7 ? 1u : 0u);
    }

    // Migrated once: later loads keep what the designers set since.
    auto content = Make<CProject_GameContent>("Mine");
    ASSERT_TRUE(content->SetPropertyText("", "Game Content Migrated", "1"));
    ASSERT_TRUE(content->SetPropertyText("", "Game Content Type", "2"));
    content->OnLoad();
    EXPECT_EQ(content->GetName(), "Mine");
    EXPECT_TRUE(content->IsMainContent());

    // Opened for editing: only marked.
    auto editing = CHierarchy::Create("editing", true);
    auto edited = std::dynamic_pointer_cast<CProject_GameContent>(
        editing->CreateObject("Edited", CProject_GameContent::GetStaticTypeInfoRaw(), editing->GetRoot()));
    ASSERT_TRUE(edited);
    ASSERT_TRUE(edited->SetPropertyText("", "Game Content Type", "1"));
    edited->OnLoad();
    EXPECT_EQ(edited->GetName(), "Edited");
    EXPECT_TRUE(edited->IsMainContent());
    EXPECT_TRUE(edited->IsMigrated());
}

// The platform's side: ends the request, from its own thread, once begun.
std::thread EndRequestWhenBegun(int status)
{
    return std::thread(
        [status]
        {
            while (!CFakeRequest::s_Started)
                std::this_thread::yield();
            CFakeRequest::s_Pending(status);
        });
}

TEST_F(ContentProviderTest, TheLoadJobLoadsOnceThePackageIsThereAndTheSaveJobGivesItBack)
{
    std::vector<std::string> applied;
    ProjectServices().m_SetAcquiredContents = [&applied](const std::vector<std::string>& names)
    {
        EXPECT_TRUE(IsMainThread()) << "the engine hears of packages on the main thread";
        applied.insert(applied.end(), names.begin(), names.end());
    };
    std::thread platform = EndRequestWhenBegun(0);
    // This thread waits for the load while running what is posted to it.
    test::RunUnderWatchdog([&] { m_Content->RunLoadJob(false); });
    platform.join();
    EXPECT_EQ(m_Content->GetLoadCount(false), 1u);
    EXPECT_EQ(applied, (std::vector<std::string>{"Bonus"}));
    EXPECT_TRUE(m_Content->IsContentLockHeld());
    EXPECT_EQ(m_Provider->GetContentState(m_Content), State::Acquired);

    // Held already: the package is applied again and the game loads at once.
    m_Content->RunLoadJob(true);
    EXPECT_EQ(m_Content->GetLoadCount(true), 1u);
    EXPECT_EQ(applied, (std::vector<std::string>{"Bonus", "Bonus"}));
    EXPECT_EQ(m_Begun, 1);

    m_Content->RunSaveJob();
    EXPECT_EQ(m_Content->GetSaveCount(), 1u);
    EXPECT_FALSE(m_Content->IsContentLockHeld());
    EXPECT_EQ(CFakeRequest::s_Ended, 1);
    EXPECT_EQ(m_Provider->GetContentState(m_Content), State::Released);
    m_Content->RunSaveJob();
    EXPECT_EQ(CFakeRequest::s_Ended, 1) << "given back once";
}

TEST_F(ContentProviderTest, APackageThatCannotBeHadLoadsNothing)
{
    std::thread platform = EndRequestWhenBegun(1);
    test::ScopedLogCapture log;
    test::RunUnderWatchdog([&] { m_Content->RunLoadJob(false); });
    platform.join();
    EXPECT_EQ(m_Content->GetLoadCount(false), 0u);
    EXPECT_EQ(log.Count("GameContent: the package of \"Bonus\" is not available, game not loaded"), 1u);
}

TEST_F(ContentProviderTest, WithoutARequestOrProviderTheGameLoadsAtOnce)
{
    int applied = 0;
    ProjectServices().m_SetAcquiredContents = [&applied](const std::vector<std::string>&) { ++applied; };
    SetContentRequestFactory(nullptr);
    m_Content->RunLoadJob(false);
    EXPECT_EQ(m_Content->GetLoadCount(false), 1u);
    EXPECT_EQ(applied, 1) << "a provided content is applied before it loads";
    EXPECT_FALSE(m_Content->IsContentLockHeld());

    auto plain = Make<CProject_GameContent>("Plain");
    plain->RunLoadJob(false);
    EXPECT_EQ(plain->GetLoadCount(false), 1u);
    EXPECT_EQ(applied, 1);
}

TEST_F(ContentProviderTest, ContentsKeepTheirProfileRecordAndStartTheirLoadedMaps)
{
    EXPECT_FALSE(m_Content->IsGameStarted()) << "no profile";
    m_Content->MarkStarted();
    std::vector<std::string> profile;
    int saves = 0;
    SProjectServices& services = ProjectServices();
    services.m_IsContentStarted = [](const std::string& name) { return name == "Bonus"; };
    services.m_MarkContentStarted = [&profile](const std::string& name)
    { profile.push_back("started " + name); };
    services.m_SetContentPlayedTime = [&profile](const std::string& name, uint32_t ms)
    { profile.push_back(name + " " + std::to_string(ms)); };
    services.m_SaveProfiles = [&saves] { ++saves; };
    EXPECT_TRUE(m_Content->IsGameStarted());
    m_Content->MarkStarted();
    m_Content->SetPlayedTime(5000);
    m_Content->GameStarted();
    EXPECT_EQ(m_Content->GetPlayedTime(), 0u);
    EXPECT_EQ(profile, (std::vector<std::string>{"started Bonus", "Bonus 0"}));

    m_Project->FinishCurrentGameContent(); // none is current
    EXPECT_FALSE(m_Content->IsGameFinished());
    m_Project->SetCurrentGameContent(m_Content);
    m_Project->FinishCurrentGameContent();
    EXPECT_TRUE(m_Content->IsGameFinished());
    EXPECT_EQ(saves, 1);

    // Begin play reaches the loaded maps that a load has not started.
    const auto map = [this](const char* name)
    {
        SMapRecord record;
        record.m_Hierarchy = CHierarchy::Create(name);
        record.m_Hierarchy->GetRoot();
        m_Content->GetHierarchies().emplace_back(Make<CProject_Location>(name, m_Content), record);
        return record.m_Hierarchy;
    };
    auto started = map("started");
    started->BeginPlay();
    auto waiting = map("waiting");
    m_Content->BeginPlay();
    EXPECT_TRUE(waiting->IsBeginPlayCalled());
    EXPECT_TRUE(started->IsBeginPlayCalled());
}

std::atomic<uint32_t> s_Now{0};
uint32_t FakeNow()
{
    return s_Now.load();
}

TEST_F(ContentProviderTest, PlayedTimeCountsOnlyTheCurrentUnpausedContentAndSaturates)
{
    Util::SetTimeSource(&FakeNow);
    s_Now = 1000;
    auto content = Make<CProject_GameContent>("Main");
    content->Update(0.0f);
    s_Now = 1500;
    content->Update(0.0f);
    EXPECT_EQ(content->GetPlayedTime(), 0u) << "not the current content";

    m_Project->SetCurrentGameContent(content);
    s_Now = 2500;
    content->Update(0.0f);
    EXPECT_EQ(content->GetPlayedTime(), 1000u);
    m_Project->SetStateFlag(true); // the in-game menu holds the game
    s_Now = 9000;
    content->Update(0.0f);
    m_Project->SetStateFlag(false);
    s_Now = 9100;
    content->Update(0.0f);
    EXPECT_EQ(content->GetPlayedTime(), 1100u)
        << "paused time is not counted and counting resumes without a jump";

    content->SetPlayedTime(0xFFFFFFFFu - 296);
    s_Now = 10100;
    content->Update(0.0f);
    EXPECT_EQ(content->GetPlayedTime(), 0xFFFFFFFFu);
    Util::SetTimeSource(nullptr);
}
} // namespace
} // namespace ox
