#include "Interfaces/2D/GfxChart2D.h"
#include "Interfaces/GfxRenderer.h"
#include "LogCapture.h"

#include "CustomDrawRecorder.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace ox;
using ox::test::CDrawRecorder;
using ox::test::ReadIndices;
using ox::test::ReadVertices;

struct SChartVertex
{
    float x, y, z;
    uint32_t color;
};

class GfxChart2DTest : public ox::test::NullGfxRendererFixture<CDrawRecorder>
{
protected:
    void SetUp() override
    {
        CDrawRecorder::s_Calls.clear();
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        m_Handle = m_Renderer->CreateChart2D();
        ASSERT_TRUE(m_Handle);
        m_Chart = m_Handle->AsChart2D();
    }
    void TearDown() override
    {
        m_Chart = nullptr;
        m_Handle.reset();
        StopRenderer();
    }
    std::vector<SChartVertex> Build()
    {
        if (!m_Handle->IsLoaded())
            m_Handle->Load();
        m_Chart->PreRender(*m_LowLevel);
        return ReadVertices<SChartVertex>(m_Chart->GetVertexBinding());
    }

    std::shared_ptr<IGfxChart2D> m_Handle;
    CGfxChart2D* m_Chart = nullptr;
};

TEST_F(GfxChart2DTest, AdvanceRepeatsTheCurrentValues)
{
    ASSERT_TRUE(m_Handle->Initialize(2, 5));
    ASSERT_TRUE(m_Handle->PushQuery(0, 7));
    ASSERT_TRUE(m_Handle->PushQuery(1, 9));
    ASSERT_TRUE(m_Handle->Advance(3));
    EXPECT_EQ(m_Chart->GetCurrentSample(), 3);
    for (int sample = 0; sample < 3; ++sample)
    {
        EXPECT_EQ(m_Chart->GetSample(sample, 0), 7);
        EXPECT_EQ(m_Chart->GetSample(sample, 1), 9);
    }
    EXPECT_EQ(m_Chart->GetSample(3, 0), 0);
    ASSERT_TRUE(m_Handle->Advance(4));
    EXPECT_EQ(m_Chart->GetCurrentSample(), 2);
}

// A negative series would write in front of the samples.
TEST_F(GfxChart2DTest, PushesOutsideTheSeriesAreRefused)
{
    ASSERT_TRUE(m_Handle->Initialize(2, 4));
    EXPECT_FALSE(m_Handle->PushQuery(-1, 5));
    EXPECT_FALSE(m_Handle->PushQuery(2, 5));
    EXPECT_FALSE(m_Handle->SetSeriesColor(-1, {1, 0, 0, 1}));
    EXPECT_EQ(m_Handle->GetSeriesColor(5).g, 1.0f);
    EXPECT_FALSE(m_Handle->Initialize(-1, 4));
}

TEST_F(GfxChart2DTest, WithoutTwoSamplesOnlyTheGridIsDrawn)
{
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(m_Handle->PushQuery(0, 5));
    EXPECT_FALSE(m_Handle->Advance(1));
    EXPECT_EQ(Build().size(), 24u);
    ASSERT_TRUE(m_Chart->Render(*m_LowLevel));
    EXPECT_EQ(CDrawRecorder::s_Calls.at(0).m_PrimitiveCount, 12);
    ASSERT_TRUE(m_Handle->Initialize(1, 1));
    EXPECT_FALSE(m_Handle->PushQuery(0, 5));
    EXPECT_FALSE(m_Handle->Advance(1));
    EXPECT_EQ(Build().size(), 24u);
}

TEST_F(GfxChart2DTest, GridBandsOverlapByOneUnit)
{
    const std::vector<SChartVertex> v = Build();
    ASSERT_EQ(v.size(), 24u);
    for (int g = 0; g < 6; ++g)
    {
        EXPECT_NEAR(v[size_t(4 * g)].y, g * 200.0f / 6, 1e-3f) << g;
        EXPECT_NEAR(v[size_t(4 * g + 2)].y, (g + 1) * 200.0f / 6 + 1.0f, 1e-3f) << g;
        EXPECT_EQ(v[size_t(4 * g + 1)].x, 300.0f);
        EXPECT_EQ(v[size_t(4 * g)].color, CGfxChart2D::GRID_COLOR);
    }
}

TEST_F(GfxChart2DTest, BandsStackOrStandOnTheBottom)
{
    ASSERT_TRUE(m_Handle->Initialize(2, 3));
    m_Handle->PushQuery(0, 10);
    m_Handle->PushQuery(1, 20);
    std::vector<SChartVertex> v = Build();
    ASSERT_EQ(v.size(), size_t((3 * 2 + 12) * 2));
    // Sample 0 (the current one) is drawn first, at x 0.
    const size_t first = 24;
    EXPECT_NEAR(v[first + 1].y, 200.0f, 1e-3f);
    EXPECT_NEAR(v[first].y, 166.667f, 1e-3f);
    EXPECT_NEAR(v[first + 3].y, 166.667f, 1e-3f);
    EXPECT_NEAR(v[first + 2].y, 100.0f, 1e-3f);
    EXPECT_EQ(v[first + 4].x, 150.0f);

    m_Handle->SetStacked(false);
    v = Build();
    EXPECT_NEAR(v[first + 3].y, 200.0f, 1e-3f);
    EXPECT_NEAR(v[first + 2].y, 133.333f, 1e-3f);

    // Equal bounds give no scale: every value at the base.
    m_Handle->SetUpperBound(0);
    v = Build();
    EXPECT_EQ(v[first + 2].y, 200.0f);
}

TEST_F(GfxChart2DTest, IndicesJoinEachSeriesToItsNextSample)
{
    ASSERT_TRUE(m_Handle->Initialize(2, 2));
    m_Handle->SetGridLineCount(1);
    Build();
    const uint32_t s = uint32_t(m_Chart->GetVertexBinding().GetStart());
    const std::vector<uint32_t> indices = ReadIndices(m_Chart->GetIndexBinding());
    std::vector<uint32_t> expected = {0, 1, 2, 2, 1, 3, 5, 9, 4, 4, 9, 8, 7, 11, 6, 6, 11, 10};
    for (uint32_t& i : expected)
        i += s;
    EXPECT_EQ(indices, expected);
    ASSERT_TRUE(m_Chart->Render(*m_LowLevel));
    EXPECT_EQ(CDrawRecorder::s_Calls.at(0).m_PrimitiveCount, 2 + 2 * 2);
}
} // namespace
