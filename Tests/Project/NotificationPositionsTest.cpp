// The achievements entry tells each platform achievement service where to
// show its notifications.

#include "FeaturePack/IAchievementService.h"
#include "FeaturePack/ICredentialsService.h"
#include "FeaturePack/IFeaturePack.h"
#include "GameObjects/ServiceNotificationPositionPair.h"
#include "Objects/Group.h"
#include "ProjectFixture.h"
#include "ProjectObjects/ProjectEntries.h"

#include <map>

namespace ox
{
namespace
{
class CFakeCredentials final : public ICredentialsService
{
public:
    explicit CFakeCredentials(int32_t provider) : m_Provider(provider) {}
    int32_t GetType() const override { return m_Provider; }

private:
    int32_t m_Provider;
};

class CPositionRecordingService final : public IAchievementService
{
public:
    std::vector<std::shared_ptr<IAchievement>> GetAchievements() override { return {}; }
    void ResetAll() override {}
    void SetNotificationPosition(int32_t position) override { m_Positions.push_back(position); }
    std::vector<int32_t> m_Positions;
};

// Steam (4) has credentials and achievements; Facebook (2) only credentials;
// no other provider has anything.
class CPositionsFeaturePack final : public IFeaturePack
{
public:
    std::shared_ptr<IReportingService> GetReportingService() override { return nullptr; }
    std::shared_ptr<ICredentialsService> GetCredentialsService(int32_t provider) override
    {
        return provider == 4 || provider == 2 ? std::make_shared<CFakeCredentials>(provider) : nullptr;
    }
    std::shared_ptr<IAchievementService>
    GetAchievementService(const std::shared_ptr<ICredentialsService>& credentials) override
    {
        return credentials && credentials->GetType() == 4 ? m_Steam : nullptr;
    }
    std::shared_ptr<CPositionRecordingService> m_Steam = std::make_shared<CPositionRecordingService>();
};

class NotificationPositionsTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        test::ProjectFixture::SetUp();
        ProjectServices().m_FeaturePack = [this] { return m_Pack; };
        m_Entry = Make<CProject_Achievements>("Achievements");
        m_List = Make<CGroup>("Notification Positions", m_Entry);
    }
    void TearDown() override { ProjectServices() = SProjectServices(); }

    void Pair(const char* service, const char* position)
    {
        auto pair = Make<CServiceNotificationPositionPair>("pair", m_List);
        ASSERT_TRUE(pair->SetPropertyText("", "Service", service));
        ASSERT_TRUE(pair->SetPropertyText("", "Position", position));
    }

    void ListChanged()
    {
        m_Entry->OnPropertyChange(
            *CProject_Achievements::GetStaticTypeInfo()->FindMemberByName("", "Notification Positions"));
    }

    std::shared_ptr<CPositionsFeaturePack> m_Pack = std::make_shared<CPositionsFeaturePack>();
    std::shared_ptr<CProject_Achievements> m_Entry;
    std::shared_ptr<CGroup> m_List;
};

TEST_F(NotificationPositionsTest, EachPairReachesTheAchievementServiceOfItsProvider)
{
    Pair("2", "1"); // credentials but no achievement service: skipped
    Pair("4", "3");
    Pair("1", "2"); // no credentials: skipped
    Make<CGroup>("not a pair", m_List);
    Pair("4", "5");
    m_Entry->ApplyNotificationPositions();
    EXPECT_EQ(m_Pack->m_Steam->m_Positions, (std::vector<int32_t>{3, 5}));

    // A change of the list and a load apply them again.
    m_Pack->m_Steam->m_Positions.clear();
    ListChanged();
    m_Entry->OnLoad();
    EXPECT_EQ(m_Pack->m_Steam->m_Positions, (std::vector<int32_t>{3, 5, 3, 5}));
}

TEST_F(NotificationPositionsTest, NothingIsAppliedWithoutAFeaturePackOrWhileInactive)
{
    Pair("4", "1");
    const std::shared_ptr<CPositionsFeaturePack> pack = m_Pack;
    m_Pack.reset();
    m_Entry->ApplyNotificationPositions();

    m_Pack = pack;
    m_Entry->SetActive(false);
    ListChanged();
    EXPECT_TRUE(pack->m_Steam->m_Positions.empty());
}
} // namespace
} // namespace ox
