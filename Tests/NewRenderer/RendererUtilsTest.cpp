#include "Interfaces/Resources/RendererUtils.h"
#include "IO/FileFactories.h"
#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "Interfaces/2D/GfxObject2D.h"
#include "LowLevel/Null/NullRenderer.h"
#include "Resources/RenderList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ox;

TEST(RendererUtils, RoundingRules)
{
    const struct
    {
        float value;
        int32_t rounded;
        int32_t snapped;
    } cases[] = {
        {2.5f, 3, 2},    {-2.5f, -2, -2}, {-1.7f, -1, -1}, {10.45f, 10, 10}, {10.7f, 11, 11},
        {10.2f, 10, 10}, {-0.5f, 0, 0},   {10.4f, 10, 10}, {0.0f, 0, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(RenderUtil::SnapToPixel(c.value), c.snapped) << c.value;
    }
    // Out of an int's range: clamped, never undefined.
    EXPECT_EQ(RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(RoundToInt(std::nanf("")), 0);
}

TEST(RendererUtils, ToLowerChangesOnlyAsciiCapitals)
{
    EXPECT_EQ(Util::ToLower("Menu/Back.PNG"), "menu/back.png");
    EXPECT_EQ(Util::ToLower("\xC3\x84Z@["), "\xC3\x84z@[");
}

std::string Formatted(const char* format, ...)
{
    std::string out = "old";
    va_list args;
    va_start(args, format);
    RenderUtil::FormatInto(out, format, args);
    va_end(args);
    return out;
}

TEST(RendererUtils, FormattingPastTheStaticBuffer)
{
    for (size_t length : {size_t(0), size_t(1023), size_t(1024), size_t(2000)})
    {
        const std::string text(length, 'x');
        EXPECT_EQ(Formatted("%s", text.c_str()), text) << length;
    }
    EXPECT_EQ(Formatted("%d-%s", 42, "a"), "42-a");
    EXPECT_EQ(RenderUtil::FormatString("%s %d", std::string(1500, 'y').c_str(), 7),
              std::string(1500, 'y') + " 7");
    EXPECT_EQ(RenderUtil::IntToString(-2147483647 - 1), "-2147483648");
}

TEST(RendererUtils, SplitLinesInPlace)
{
    char text[] = "one\n\nthree\n";
    const std::vector<char*> lines = RenderUtil::SplitLinesInPlace(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_STREQ(lines[0], "one");
    EXPECT_STREQ(lines[1], "");
    EXPECT_STREQ(lines[2], "three");
    EXPECT_EQ(lines[0], text); // pointers into the caller's text

    char single[] = "alone";
    EXPECT_EQ(RenderUtil::SplitLinesInPlace(single), std::vector<char*>{single});
    char empty[] = "";
    EXPECT_TRUE(RenderUtil::SplitLinesInPlace(empty).empty());
}

TEST(RendererUtils, ColorToArgbPacksAndClamps)
{
    EXPECT_EQ(RenderUtil::ColorToArgb({1.0f, 0.0f, 0.0f, 1.0f}), 0xFFFF0000u);
    EXPECT_EQ(RenderUtil::ColorToArgb({0.5f, 0.5f, 0.5f, 0.5f}), 0x7F7F7F7Fu);
    EXPECT_EQ(RenderUtil::ColorToArgb({0.0f, 0.0f, 1.0f, 0.0f}), 0x000000FFu);
    // Above 1 does not bleed into the next byte, below 0 is 0.
    EXPECT_EQ(RenderUtil::ColorToArgb({2.0f, -1.0f, 1.5f, -0.5f}), 0x00FF00FFu);
}

TEST(RendererUtils, ToMemoryStreamKeepsPositions)
{
    EXPECT_EQ(RenderUtil::ToMemoryStream(nullptr), nullptr);

    const char bytes[] = "0123456789";
    std::shared_ptr<IStream> memory = Util::CreateMemoryStream(bytes, 10, false, true, "mem");
    EXPECT_EQ(RenderUtil::ToMemoryStream(memory), memory);

    // A file stream does not expose its bytes: copied whole, both at the old position.
    const std::string path = ::testing::TempDir() + "to_memory.bin";
    std::ofstream(path, std::ios::binary) << bytes;
    const std::shared_ptr<IStreamReader> reader = Util::CreateFileReader(path);
    ASSERT_NE(reader, nullptr);
    const std::shared_ptr<IStream> file = reader->GetStream();
    ASSERT_EQ(file->GetData(), nullptr);
    file->Seek(4, 0);
    const std::shared_ptr<IStream> copy = RenderUtil::ToMemoryStream(file);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetData(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->GetData()), copy->GetSize()), "0123456789");
    EXPECT_EQ(copy->Tell(), 4u);
    EXPECT_EQ(file->Tell(), 4u);
    EXPECT_EQ(copy->GetName(), file->GetName());
    std::remove(path.c_str());
}

// A drawable that records its preparation and drawing.
class CListedObject final : public CGfxObject2D
{
public:
    CListedObject(uint32_t group, uint32_t priority, std::vector<int>* calls, int id)
        : m_calls(calls), m_id(id)
    {
        SetRenderGroup(group);
        SetRenderPriority(priority);
        Load();
    }
    bool PreRender(IRenderer&) override
    {
        m_calls->push_back(-m_id);
        return true;
    }
    bool Render(IRenderer&) override
    {
        m_calls->push_back(m_id);
        return m_drawAnswer;
    }

    bool m_drawAnswer = true;

private:
    std::vector<int>* m_calls;
    int m_id;
};

TEST(RenderList, FilterOrderAndPasses)
{
    std::vector<int> calls;
    CListedObject group0(0, 3, &calls, 1);
    CListedObject group1(1, 0, &calls, 2);
    CListedObject group2(2, 5, &calls, 3);
    CListedObject masked(1, 1, &calls, 4);
    CListedObject hidden(1, 2, &calls, 5);
    masked.SetRenderMask(0);
    hidden.SetVisible(false);
    const std::vector<CGfxObject*> scene = {&group2, &group0, &masked, &hidden, &group1};

    RenderList list(1u << 20);
    list.Collect(scene, 0, 0xFFFFFFFF, 0xFFFF, 7);
    ASSERT_EQ(list.GetEntries().size(), 2u); // group 0, mask 0 and hidden stay out
    EXPECT_EQ(list.GetEntries()[0].m_Object, &group2);
    EXPECT_EQ(list.GetEntries()[0].m_Tag, 7u);

    list.SortByRenderKey();
    EXPECT_EQ(list.GetEntries()[0].m_Object, &group1);

    cNullRenderer renderer;
    group1.m_drawAnswer = false; // does not stop the pass
    list.PrepareAll(renderer);
    list.DrawAll(renderer);
    EXPECT_EQ(calls, (std::vector<int>{-2, -3, 2, 3}));

    // A high bound below the effective low one admits nothing.
    list.Clear();
    EXPECT_EQ(list.GetMinKey(), 1u << 20);
    list.Collect(scene, 0, (1u << 20) - 1, 0xFFFF, 0);
    EXPECT_TRUE(list.IsEmpty());

    list.Reset(0);
    EXPECT_EQ(list.GetMinKey(), 0u);
    list.Collect(scene, 0, 0xFFFFFFFF, 0xFFFF, 0);
    EXPECT_EQ(list.GetEntries().size(), 3u);
}
} // namespace
