#include "HierarchyAndObjects/Hierarchy.h"
#include "Platform/Clock.h"
#include "ProjectFixture.h"
#include "ProjectObjects/ContentRequest.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "RTTI/ValueTraits.h"
#include "RttiTestSupport.h"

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
    }
    void EndAccess() override { ++s_Ended; }
    void Cancel() override { ++s_Cancelled; }

    static inline std::function<void(int)> s_Pending;
    static inline int s_Ended = 0;
    static inline int s_Cancelled = 0;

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
                return std::make_unique<CFakeRequest>(&m_Begun);
            });
    }
    void TearDown() override { SetContentRequestFactory(nullptr); }

    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CProject_ContentProvider> m_Provider;
    std::vector<std::string> m_Tags;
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
