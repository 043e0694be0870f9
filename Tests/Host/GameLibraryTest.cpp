#include "HostTestSupport.h"

#include "Core/DeviceTypeInfo.h"
#include "GameLibrary/DeviceCondition.h"
#include "GameLibrary/GameObjectsLibrary.h"
#include "RTTI/RttiSystem.h"

using namespace ox;

TEST(GameObjectsLibraryTest, OneLibraryAtATime)
{
    test::ScopedLogCapture log;
    std::shared_ptr<IObjectLibrary> first;
    GameObjectsLibrary(nullptr, first);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "Game");
    std::shared_ptr<IObjectLibrary> second = first;
    GameObjectsLibrary(nullptr, second);
    EXPECT_FALSE(second);
    EXPECT_EQ(log.Count("Objects library created: Game"), 1u);
    first.reset();
    GameObjectsLibrary(nullptr, second);
    EXPECT_TRUE(second);
}

using DeviceConditionTest = test::HostTest;

TEST_F(DeviceConditionTest, HoldsOnTheListedPresetsOnly)
{
    ASSERT_TRUE(Start());
    // The core registered the game's library while it started.
    ASSERT_TRUE(CGameObjectsLibrary::GetInstance());
    const int32_t id = CVell::Vell()->GetCurrentDevice()->GetId();
    CDeviceCondition condition;
    EXPECT_FALSE(condition.Evaluate());
    condition.m_DeviceList = {id + 1};
    EXPECT_FALSE(condition.Evaluate());
    condition.m_DeviceList = {id + 1, id};
    EXPECT_TRUE(condition.Evaluate());
    const std::shared_ptr<CClassTypeInfo> type = CDeviceCondition::GetStaticTypeInfo();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetName(), "CDeviceCondition");
}
