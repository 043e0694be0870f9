// End to end: a tree of 2-D objects with image drawables on the real graphics
// renderer over the null back end draws in the order of the tree, whatever
// the order in which the drawables were made.

#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "LowLevel/Null/NullRenderer.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ox
{
namespace
{
std::vector<int>* g_DrawStarts = nullptr;

// The null back end, telling where each draw started.
class CStartLoggingRenderer final : public cNullRenderer
{
public:
    void Render(int primitive, int start, int count) override
    {
        if (g_DrawStarts)
            g_DrawStarts->push_back(start);
        cNullRenderer::Render(primitive, start, count);
    }
};

class RendererTreeOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_SavedServices = HierarchyServices();
        g_DrawStarts = &m_DrawStarts;
        cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<CStartLoggingRenderer>(); });
        SGfxRendererStartup startup;
        startup.m_Kind = ERendererKind::Direct3D9;
        m_Holder = CGfxRenderer::CreateInstance(startup);
        ASSERT_TRUE(m_Holder);
        m_Renderer = static_cast<CGfxRenderer*>(m_Holder.get());
        HierarchyServices().m_CoreExists = true;
        HierarchyServices().m_Renderer = m_Renderer;
    }
    void TearDown() override
    {
        m_Nodes.clear();
        HierarchyServices() = m_SavedServices;
        m_Renderer->Finalize();
        cRendererFactory::SetDeviceBackEnd(nullptr);
        g_DrawStarts = nullptr;
    }

    std::shared_ptr<CHierarchyObject2D> Node(const std::string& name,
                                             const std::shared_ptr<CHierarchyObject2D>& parent)
    {
        auto node = std::static_pointer_cast<CHierarchyObject2D>(
            CHierarchyObject2D::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), name));
        if (parent)
        {
            node->SetParent(parent);
            parent->AddChild(node);
        }
        m_Nodes.push_back(node);
        return node;
    }

    // Gives the node an image drawable and remembers where its vertices lie.
    void AddImage(const std::shared_ptr<CHierarchyObject2D>& node)
    {
        const std::shared_ptr<IGfxObject2D> gfx = node->AddImage2D();
        ASSERT_TRUE(gfx);
        CGfxImage2D* image = gfx->AsImage2D();
        ASSERT_NE(image, nullptr);
        if (!gfx->IsLoaded())
            gfx->Load();
        ASSERT_TRUE(image->GetVertexBinding().IsValid());
        m_NameAt[image->GetVertexBinding().GetStart()] = node->GetName();
    }

    std::vector<std::string> DrawnNames() const
    {
        std::vector<std::string> names;
        for (int start : m_DrawStarts)
        {
            const auto found = m_NameAt.find(start);
            names.push_back(found != m_NameAt.end() ? found->second : "?");
        }
        return names;
    }

    SHierarchyServices m_SavedServices;
    std::shared_ptr<IGfxRenderer> m_Holder;
    CGfxRenderer* m_Renderer = nullptr;
    std::vector<int> m_DrawStarts;
    std::map<int, std::string> m_NameAt;
    std::vector<std::shared_ptr<CHierarchyObject2D>> m_Nodes;
};

TEST_F(RendererTreeOrderTest, ATreeDrawsInTreeOrder)
{
    auto root = Node("root", nullptr);
    auto a = Node("a", root);
    auto a1 = Node("a1", a);
    auto b = Node("b", root);
    // Drawables made against the tree's order.
    for (const auto& node : {b, a1, a, root})
        ASSERT_NO_FATAL_FAILURE(AddImage(node));
    const std::shared_ptr<IGfxScene2D> scene = m_Renderer->CreateScene2D();
    root->SetRenderScene(std::static_pointer_cast<void>(std::static_pointer_cast<IGfxScene>(scene)), true);

    for (int frame = 0; frame < 2; ++frame)
    {
        m_DrawStarts.clear();
        m_Renderer->SetNextId(0);
        root->PreRender();
        SGfxRenderPass pass;
        pass.Scenes = {scene};
        ASSERT_TRUE(m_Renderer->AddRenderPass(pass));
        ASSERT_TRUE(m_Renderer->Render());
        EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"root", "a", "a1", "b"})) << "frame " << frame;
    }

    // Moving b in front of a in the tree moves its drawing too.
    ASSERT_TRUE(root->MoveChildToIndex(*b, 0));
    m_DrawStarts.clear();
    m_Renderer->SetNextId(0);
    root->PreRender();
    SGfxRenderPass pass;
    pass.Scenes = {scene};
    m_Renderer->AddRenderPass(pass);
    m_Renderer->Render();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"root", "b", "a", "a1"}));
}
} // namespace
} // namespace ox
