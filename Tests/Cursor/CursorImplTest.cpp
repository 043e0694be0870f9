// The hardware cursor builder: cache keys, file loading by extension, size
// limits, frame cutting and tinting, and the animation step.

#include "CursorTestSupport.h"
#include "ImageLoaders/ImageData.h"

namespace ox::test
{
namespace
{
SCursorInfo Request(const std::string& name, vec2 hotSpot)
{
    SCursorInfo info;
    info.name = name;
    info.hotSpot = hotSpot;
    return info;
}

SCursorFrames ThreeFrames(float seconds)
{
    SCursorFrames frames;
    frames.count = 3;
    frames.cursors = {reinterpret_cast<CursorHandle>(1), reinterpret_cast<CursorHandle>(2),
                      reinterpret_cast<CursorHandle>(3)};
    frames.frameTimes = {seconds, seconds, seconds};
    return frames;
}

TEST(CursorImplTest, HotSpotsRoundIntoCacheKeys)
{
    CursorFolder folder;
    folder.WriteBmp("arrow.bmp", 8, 8, 1, 2, 3);
    folder.Mount();
    CRecordingCursorImpl impl;
    EXPECT_TRUE(impl.SetCursor(Request("arrow.bmp", {3.4f, -2.6f})));
    const SCursorKey key = ICursorImpl::MakeKey("arrow.bmp", {3.4f, -2.6f});
    EXPECT_EQ(key.x, 3);
    EXPECT_EQ(key.y, -2);
    EXPECT_TRUE(impl.SetCursor(Request("arrow.bmp", {3.2f, -2.8f})));
    EXPECT_EQ(impl.m_Images.size(), 1u) << "the same key reuses the cached cursor";
    EXPECT_EQ(ICursorImpl::MakeKey("arrow.bmp", {3.2f, -2.4f}).y, -1);
    EXPECT_TRUE(impl.SetCursor(Request("arrow.bmp", {3.2f, -2.4f})));
    EXPECT_EQ(impl.m_Images.size(), 2u);
    EXPECT_EQ(impl.m_Images[0].hotSpotX, 3 + 4 - 1);
}

TEST(CursorImplTest, AFailedBuildIsNotRetried)
{
    CursorFolder folder;
    folder.Write("arrow.PNG", "not read");
    folder.Mount();
    CRecordingCursorImpl impl;
    EXPECT_FALSE(impl.SetCursor(Request("arrow.PNG", {})));
    const int calls = folder.m_FileSystemCalls;
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(impl.SetCursor(Request("arrow.PNG", {})));
    EXPECT_EQ(folder.m_FileSystemCalls, calls) << "refused at once";
}

TEST(CursorImplTest, ImagesLargerThanTheSystemCursorFail)
{
    CursorFolder folder;
    folder.WriteBmp("big.bmp", 64, 64, 1, 2, 3);
    folder.Mount();
    CRecordingCursorImpl impl;
    EXPECT_FALSE(impl.SetCursor(Request("big.bmp", {})));
    SimulatorCursorImpl simulator;
    EXPECT_TRUE(simulator.SetCursor(Request("big.bmp", {})));
}

TEST(CursorImplTest, FramesAreCutTintedAndKeptInside)
{
    SImageData image;
    image.m_Width = 2;
    image.m_Height = 1;
    image.m_Pixels = {255, 200, 200, 200, 10, 20, 30, 40};
    image.m_DataSize = 8;
    SCursorImage frame;
    ASSERT_TRUE(ICursorImpl::ExtractFrame(image, 0, 0, 1, 1, frame, color{1, 1, 1, 1}));
    EXPECT_EQ(frame.pixels[0], 0xFFC8C8C8u) << "white leaves the pixel alone";
    EXPECT_EQ(frame.pixels[1], 0x0A281E14u);
    ASSERT_TRUE(ICursorImpl::ExtractFrame(image, 0, 0, 0.5f, 1, frame, color{1, 0, 0, 1}));
    EXPECT_EQ(frame.pixels[0], 0xFE0000C7u) << "alpha 254, red 199, green and blue 0";

    // A rectangle reaching beyond the image is clamped to it.
    ASSERT_TRUE(ICursorImpl::ExtractFrame(image, 0.5f, -3, 7, 9, frame, color{1, 1, 1, 1}));
    EXPECT_EQ(frame.width, 1);
    EXPECT_EQ(frame.height, 1);
    EXPECT_EQ(frame.pixels[0], 0x0A281E14u);
    EXPECT_FALSE(ICursorImpl::ExtractFrame(image, 0.7f, 0, 0.7f, 1, frame, color{1, 1, 1, 1}))
        << "empty frame";
    SImageData empty;
    EXPECT_FALSE(ICursorImpl::ExtractFrame(empty, 0, 0, 1, 1, frame, color{1, 1, 1, 1})) << "no size";
}

TEST(CursorImplTest, AnimationStepsByFrameTimes)
{
    CRecordingCursorImpl impl;
    impl.SetCursorFrames(ThreeFrames(0.1f));
    impl.Update(0.25f);
    EXPECT_EQ(impl.GetCurrentFrame(), 2);
    EXPECT_NEAR(impl.GetFrameTime(), 0.05f, 1e-5f);
    EXPECT_EQ(impl.m_Calls.back(), "handle 3");

    SCursorFrames holding = ThreeFrames(0.1f);
    holding.frameTimes[1] = 0.0f;
    impl.SetCursorFrames(holding);
    impl.Update(0.15f);
    EXPECT_EQ(impl.GetCurrentFrame(), 1);
    impl.Update(5.0f);
    EXPECT_EQ(impl.GetCurrentFrame(), 1) << "a frame time of 0 holds the animation";
}
} // namespace
} // namespace ox::test
