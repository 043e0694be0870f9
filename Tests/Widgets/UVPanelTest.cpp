// The texture-coordinate panel that scrolls its rectangle, over a null
// renderer so that the panel has an image.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "NullGfxRendererFixture.h"
#include "RttiTestSupport.h"
#include "Widgets/UVPanels.h"

namespace ox::test
{
namespace
{
class UVPanelTest : public NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        HierarchyServices() = SHierarchyServices{}; // a core shut down earlier in this process says so
        HierarchyServices().m_Renderer = m_Renderer;
        m_Scene = CHierarchy::Create("uv");
        m_Panel = std::static_pointer_cast<CUVPanelEx>(
            m_Scene->CreateObject("panel", CUVPanelEx::GetStaticTypeInfoRaw(), nullptr));
        m_Panel->SetTextureName("strip.png");
    }
    void TearDown() override
    {
        m_Panel.reset();
        m_Scene.reset();
        HierarchyServices().m_Renderer = nullptr;
        StopRenderer();
    }

    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CUVPanelEx> m_Panel;
};
} // namespace

TEST_F(UVPanelTest, TheRectangleMovesByTheSpeedPerSecond)
{
    ASSERT_TRUE(m_Panel->GetImage());
    m_Panel->SetUVSpeed(vec2{0.5f, 0.0f});
    m_Panel->Update(1.0f);
    m_Panel->Update(1.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetUVOffset().x, 1.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetUVOffset().y, 0.0f);
}

TEST_F(UVPanelTest, AStillSpeedLeavesTheRectangleAlone)
{
    m_Panel->Update(2.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetUVOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetUVOffset().y, 0.0f);
}
} // namespace ox::test
