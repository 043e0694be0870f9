// The software cursor object over a null renderer: pivots from hot spots,
// images loaded once, missing images retried.

#include "Cursor/CursorObject.h"
#include "Cursor/CursorServices.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "LogCapture.h"
#include "NullGfxRendererFixture.h"
#include "Interfaces/Resources/GfxImage.h"
#include "RttiTestSupport.h"

namespace ox::test
{
namespace
{
class CursorObjectTest : public NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        m_Renderer->RegisterImage("arrow",
                                  CGfxImage::CreateFromTexture(m_Renderer->GetPlaceholderTexture(), 32, 32));
        HierarchyServices().m_Renderer = m_Renderer;
        CursorServices().m_AtlasHasTexture = [this](const std::string& name)
        {
            ++m_Lookups;
            return name == "arrow";
        };
        m_Scene = CHierarchy::Create("scene");
        m_Object = std::static_pointer_cast<CCursorObject>(
            m_Scene->CreateObject("cursor", CCursorObject::GetStaticTypeInfoRaw(), nullptr));
    }
    void TearDown() override
    {
        m_Object.reset();
        m_Scene.reset();
        HierarchyServices().m_Renderer = nullptr;
        CursorServices() = {};
        StopRenderer();
    }

    int m_Lookups = 0;
    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CCursorObject> m_Object;
};

TEST_F(CursorObjectTest, TheHotSpotBecomesThePivot)
{
    ASSERT_TRUE(m_Object->SetCursorImage("arrow", {-16, -16}, {1, 1}, 0.0f, color{1, 1, 1, 1}));
    EXPECT_EQ(m_Object->GetImageSize(), (vec2{32, 32}));
    EXPECT_EQ(m_Object->GetPivot(), (vec2{0, 0}));
    ASSERT_TRUE(m_Object->SetCursorImage("arrow", {0, 0}, {2, 2}, 0.0f, color{1, 1, 1, 1}));
    EXPECT_EQ(m_Object->GetPivot(), (vec2{16, 16}));
    EXPECT_EQ(m_Object->GetScale(), (vec2{2, 2}));
    EXPECT_EQ(m_Object->GetLoadedImageCount(), 1u) << "an image loads once";
    EXPECT_EQ(m_Lookups, 1);
}

TEST_F(CursorObjectTest, AMissingImageIsLoggedAndTriedAgain)
{
    ScopedLogCapture log;
    EXPECT_FALSE(m_Object->SetCursorImage("missing", {}, {1, 1}, 0.0f, color{1, 1, 1, 1}));
    EXPECT_FALSE(m_Object->SetCursorImage("missing", {}, {1, 1}, 0.0f, color{1, 1, 1, 1}));
    EXPECT_EQ(log.Count("Failed to load cursor image: missing"), 2u);
    EXPECT_EQ(m_Lookups, 2);
    EXPECT_EQ(m_Object->GetLoadedImageCount(), 0u);
}
} // namespace
} // namespace ox::test
