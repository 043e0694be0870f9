#pragma once

// A graphics renderer over a null back end of the test's choosing, torn down
// after the test.

#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Null/NullRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace ox::test
{
template <class TBackEnd> class NullGfxRendererFixture : public ::testing::Test
{
protected:
    void StartRenderer(IGfxCore* core = nullptr)
    {
        cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<TBackEnd>(); });
        SGfxRendererStartup startup;
        startup.m_Kind = ERendererKind::Direct3D9;
        startup.m_Core = core;
        m_Holder = CGfxRenderer::CreateInstance(startup);
        ASSERT_TRUE(m_Holder);
        m_Renderer = static_cast<CGfxRenderer*>(m_Holder.get());
        m_LowLevel = CGfxRenderer::GetActiveRenderSystem();
    }
    void StopRenderer()
    {
        if (m_Renderer)
            m_Renderer->Finalize();
        cRendererFactory::SetDeviceBackEnd(nullptr);
    }

    std::shared_ptr<IGfxRenderer> m_Holder;
    CGfxRenderer* m_Renderer = nullptr;
    IRenderer* m_LowLevel = nullptr;
};
} // namespace ox::test
