// Text icons: code points, dictionary keys, glyphs, animation on the kernel
// clock, frames from images and image descriptions, and rebuilds after
// changes.

#include "ProjectObjects/TextIcons.h"
#include "ImageParser/IVellImageParser.h"
#include "LogCapture.h"
#include "Platform/Clock.h"
#include "ProjectFixture.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/ClassField.h"

#include <atomic>
#include <map>
#include <set>

namespace ox
{
namespace
{
std::atomic<uint32_t> g_IconClock{0};
uint32_t IconClock()
{
    return g_IconClock.load();
}

// An image description of evenly sized frames across a sheet.
class CFakeSheetParser : public IVellImageParser
{
public:
    CFakeSheetParser(int32_t width, int32_t height, std::vector<SVellImageFrame> frames)
        : m_Width(width), m_Height(height), m_Frames(std::move(frames))
    {
    }
    bool Load(std::string_view) override { return true; }
    const std::vector<std::string>& GetSources() const override { return m_Sources; }
    const std::vector<SVellImageFrame>& GetFrames() const override { return m_Frames; }
    bool GetBlendFrames() const override { return false; }
    bool GetRandomStart() const override { return false; }
    int32_t GetWidth() const override { return m_Width; }
    int32_t GetHeight() const override { return m_Height; }
    float GetFps() const override { return 0.0f; }

    std::vector<std::string> m_Sources = {"sheet.png"};
    int32_t m_Width;
    int32_t m_Height;
    std::vector<SVellImageFrame> m_Frames;
};

// count frames side by side, each frameWidth x 10 pixels, with these
// durations in milliseconds (the last repeated).
std::shared_ptr<CFakeSheetParser> MakeSheet(int count, std::vector<int> durations, int frameWidth = 10)
{
    const int32_t width = count * frameWidth;
    std::vector<SVellImageFrame> frames;
    for (int i = 0; i < count; ++i)
    {
        SVellImageFrame frame;
        frame.m_Left = float(i * frameWidth) / float(width);
        frame.m_Right = float((i + 1) * frameWidth) / float(width);
        frame.m_Duration = float(durations[std::min<size_t>(size_t(i), durations.size() - 1)]) / 1000.0f;
        frames.push_back(frame);
    }
    return std::make_shared<CFakeSheetParser>(width, 10, std::move(frames));
}

class TextIconsTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        test::ProjectFixture::SetUp();
        g_IconClock = 0;
        Util::SetTimeSource(&IconClock);
        SProjectServices& services = ProjectServices();
        services.m_HasDictionary = [this] { return m_HasDictionary; };
        services.m_SetDictionaryText = [this](const std::string& key, const std::string& text)
        { m_Dictionary[key] = text; };
        services.m_RemoveDictionaryText = [this](const std::string& key) { m_Dictionary.erase(key); };
        services.m_ImageSize = [this](const std::string& name, int32_t& width, int32_t& height)
        {
            const auto image = m_Images.find(name);
            if (image == m_Images.end())
                return false;
            width = image->second.first;
            height = image->second.second;
            return true;
        };
        services.m_CreateImageParser = [this]() -> std::shared_ptr<IVellImageParser>
        {
            const auto sheet = m_Sheets.find(m_NextSheet);
            return sheet == m_Sheets.end() ? nullptr : sheet->second;
        };
        services.m_SetTextIconGlyphs = [this](const std::vector<STextIconGlyph>& glyphs)
        {
            m_Glyphs = glyphs;
            ++m_GlyphLists;
        };
        m_Icons = Make<CProject_TextIcons>("TextIcons");
    }
    void TearDown() override
    {
        Util::SetTimeSource(nullptr);
        ProjectServices() = SProjectServices();
    }

    // A definition under the set whose frames come from the image (a known
    // image, else a sheet of that name).
    std::shared_ptr<CTextIconDefinition> AddIcon(const char* name, const std::string& image)
    {
        auto icon = Make<CTextIconDefinition>(name, m_Icons);
        LoadFrames(*icon, image);
        return icon;
    }
    void LoadFrames(CTextIconDefinition& icon, const std::string& image)
    {
        m_NextSheet = image;
        icon.LoadFrames(image);
    }
    const STextIconRecord* Record(const std::string& name) const
    {
        for (const STextIconRecord& record : m_Icons->GetRecords())
        {
            if (record.m_Name == name)
                return &record;
        }
        return nullptr;
    }
    std::string Text(const std::string& key) const
    {
        const auto entry = m_Dictionary.find(key);
        return entry == m_Dictionary.end() ? "<none>" : entry->second;
    }

    bool m_HasDictionary = true;
    std::map<std::string, std::string> m_Dictionary;
    std::map<std::string, std::pair<int32_t, int32_t>> m_Images = {{"coin.png", {16, 12}}};
    std::map<std::string, std::shared_ptr<CFakeSheetParser>> m_Sheets;
    std::string m_NextSheet;
    std::vector<STextIconGlyph> m_Glyphs;
    int m_GlyphLists = 0;
    std::shared_ptr<CProject_TextIcons> m_Icons;
};

TEST_F(TextIconsTest, ValidationPublishesKeysCodePointsAndGlyphs)
{
    m_Sheets["spin.vellimage"] = MakeSheet(2, {100, 200});
    auto coin = AddIcon("coin", "coin.png");
    auto spin = AddIcon("spin", "spin.vellimage");
    coin->SetPropertyText("", "Base Line", "2.5");
    coin->SetPropertyText("", "Ignore Font Color", "0");
    coin->SetPropertyText("", "Use Font Size", "1");

    m_HasDictionary = false;
    m_Icons->Validate();
    EXPECT_TRUE(m_Icons->AreIconsDirty()) << "postponed without a dictionary";
    EXPECT_TRUE(m_Dictionary.empty());

    m_HasDictionary = true;
    m_Icons->Validate();
    EXPECT_FALSE(m_Icons->AreIconsDirty());
    EXPECT_EQ(Text("coin_FRAME_0"), "\xE2\x98\x80") << "U+2600, the first candidate";
    EXPECT_EQ(Text("coin"), "$(coin_FRAME_0)");
    EXPECT_EQ(Text("spin_FRAME_0"), "\xE2\x98\x81");
    EXPECT_EQ(Text("spin_FRAME_1"), "\xE2\x98\x82");
    EXPECT_EQ(Text("spin"), "$(spin_FRAME_0)");
    ASSERT_TRUE(Record("spin"));
    EXPECT_EQ(Record("spin")->m_TotalDuration, 300);

    ASSERT_EQ(m_Glyphs.size(), 3u);
    const STextIconGlyph& glyph = m_Glyphs[0];
    EXPECT_EQ(glyph.m_CodePoint, 0x2600u);
    EXPECT_EQ(glyph.m_TextureName, "coin.png");
    EXPECT_FLOAT_EQ(glyph.m_BaseLine, 2.5f);
    EXPECT_EQ(glyph.m_Width, 16);
    EXPECT_EQ(glyph.m_Height, 12);
    EXPECT_EQ(glyph.m_Flags, 0x2) << "bit 0 Ignore Font Color (off), bit 1 Use Font Size";
    // The second frame of the sheet: 10 x 10 at x 10 in a 20 x 10 sheet.
    const STextIconGlyph& second = m_Glyphs[2];
    EXPECT_EQ(second.m_TextureName, "sheet.png");
    EXPECT_EQ(second.m_Left, 10);
    EXPECT_EQ(second.m_Width, 10);
    EXPECT_EQ(second.m_Right, 0);
    EXPECT_EQ(second.m_Bottom, 0);
    EXPECT_EQ(second.m_Flags, 0x1);
    EXPECT_FALSE(coin->IsChanged()) << "the rebuild takes the change";

    // An image that is neither known nor a description empties "Texture";
    // the icon stays valid without keys or glyphs.
    m_NextSheet.clear();
    coin->LoadFrames("missing.png");
    EXPECT_EQ(coin->GetTexture(), "");
    EXPECT_TRUE(coin->GetFrames().empty());
    EXPECT_TRUE(coin->IsChanged());
}

TEST_F(TextIconsTest, AnimationFollowsTheInjectedClock)
{
    m_Sheets["spin.vellimage"] = MakeSheet(2, {100, 200});
    m_Sheets["still.vellimage"] = MakeSheet(2, {0});
    auto spin = AddIcon("spin", "spin.vellimage");
    AddIcon("coin", "coin.png");
    AddIcon("still", "still.vellimage");
    m_Icons->Validate();

    struct SStep
    {
        uint32_t now;
        const char* shown;
    };
    // Frames of 100 and 200 ms from tick 0: frame 1 from 100 to 299.
    for (const SStep& step : {SStep{50, "$(spin_FRAME_0)"}, SStep{250, "$(spin_FRAME_1)"},
                              SStep{300, "$(spin_FRAME_0)"}, SStep{1099, "$(spin_FRAME_1)"}})
    {
        g_IconClock = step.now;
        m_Icons->Update(0.0f);
        EXPECT_EQ(Text("spin"), step.shown) << step.now;
    }
    EXPECT_EQ(Text("coin"), "$(coin_FRAME_0)") << "one frame never animates";
    EXPECT_EQ(Text("still"), "$(still_FRAME_0)") << "a total of 0 ms never animates";

    // A restart counts from the next step's tick.
    g_IconClock = 1250;
    m_Icons->RestartIconAnimation(*spin);
    m_Icons->Update(0.0f);
    EXPECT_EQ(Text("spin"), "$(spin_FRAME_0)");
    EXPECT_FALSE(Record("spin")->m_Restart);
    g_IconClock = 1350;
    m_Icons->Update(0.0f);
    EXPECT_EQ(Text("spin"), "$(spin_FRAME_1)");

    // Without a dictionary nothing moves.
    m_HasDictionary = false;
    g_IconClock = 1550;
    m_Icons->Update(0.0f);
    EXPECT_EQ(Text("spin"), "$(spin_FRAME_1)");

    // A request on an icon waiting for the rebuild is ignored.
    m_Icons->RegisterIcon(*spin);
    m_Icons->RestartIconAnimation(*spin);
    EXPECT_FALSE(Record("spin")->m_Restart);
}

TEST_F(TextIconsTest, CodePointsRunOutAfter1424FramesAndFreedOnesAreTakenFirst)
{
    m_Sheets["a.vellimage"] = MakeSheet(1, {0});
    m_Sheets["b.vellimage"] = MakeSheet(1, {0});
    auto a = AddIcon("a", "a.vellimage");
    auto b = AddIcon("b", "b.vellimage");
    AddIcon("c", "coin.png");
    m_Icons->Validate();
    EXPECT_EQ(Record("b")->m_CodePoints, std::vector<uint32_t>{0x2601});

    // The middle code point comes free and goes to the next icon.
    m_Hierarchy->RemoveObject(b);
    AddIcon("d", "coin.png");
    m_Icons->Validate();
    EXPECT_EQ(Text("b"), "<none>") << "the removed icon's keys go";
    EXPECT_EQ(Text("b_FRAME_0"), "<none>");
    EXPECT_EQ(Record("d")->m_CodePoints, std::vector<uint32_t>{0x2601});

    // 1,424 code points in all: 3 are taken, so 1,421 frames fill the blocks.
    m_Sheets["big.vellimage"] = MakeSheet(1421, {0}, 1);
    AddIcon("big", "big.vellimage");
    m_Icons->Validate();
    ASSERT_TRUE(Record("big"));
    EXPECT_EQ(Record("big")->m_CodePoints.back(), 0x1F6FFu) << "the last of the last block";
    EXPECT_EQ(Text("big_FRAME_1420"), "\xF0\x9F\x9B\xBF");

    test::ScopedLogCapture log;
    AddIcon("late", "coin.png");
    m_Icons->Validate();
    EXPECT_EQ(log.Count("TextIcon: Failed to add late icon, code point range exhausted."), 1u);
    EXPECT_FALSE(Record("late")) << "a failed record is dropped";
    EXPECT_EQ(Text("late"), "<none>");
    EXPECT_TRUE(Record("big") && Record("a")) << "icons validated before keep theirs";
    EXPECT_EQ(m_Glyphs.size(), 1424u);
    (void)a;
}

TEST_F(TextIconsTest, AFrameCountChangedWhilePlayingTakesNewCodePoints)
{
    // In the game (the hierarchy's state flag clear) a "Texture" change does
    // not re-pend the icon; the next rebuild must not publish more glyphs than
    // the icon has code points.
    m_Sheets["three.vellimage"] = MakeSheet(3, {100});
    auto coin = AddIcon("coin", "coin.png");
    m_Icons->Validate();
    ASSERT_EQ(Record("coin")->m_CodePoints.size(), 1u);

    m_NextSheet = "three.vellimage";
    ASSERT_TRUE(coin->SetPropertyText("", "Texture", "three.vellimage"));
    coin->OnPropertyChange(*coin->FindPropertyField("", "Texture"));
    EXPECT_EQ(coin->GetFrames().size(), 3u);
    EXPECT_EQ(Record("coin")->m_State, STextIconRecord::Published);

    AddIcon("gem", "coin.png"); // something else rebuilds the set
    m_Icons->Validate();
    const STextIconRecord* record = Record("coin");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_State, STextIconRecord::Published);
    ASSERT_EQ(record->m_CodePoints.size(), 3u);
    EXPECT_EQ(m_Glyphs.size(), 4u);
    std::set<uint32_t> distinct;
    for (const STextIconGlyph& glyph : m_Glyphs)
        distinct.insert(glyph.m_CodePoint);
    EXPECT_EQ(distinct.size(), 4u) << "no code point is shared";
    EXPECT_EQ(Text("coin_FRAME_2"), CProject_TextIcons::CodePointToUtf8(record->m_CodePoints[2]));
}

TEST_F(TextIconsTest, RenamesRefreshAndTheLoadWaitFollowTheDefinitions)
{
    auto coin = AddIcon("coin", "coin.png");
    m_Icons->Validate();
    ASSERT_TRUE(coin->SetName("gem"));
    m_Icons->Validate();
    EXPECT_FALSE(Record("coin"));
    ASSERT_TRUE(Record("gem"));
    EXPECT_EQ(Text("coin"), "<none>") << "the old name's keys go";
    EXPECT_EQ(Text("coin_FRAME_0"), "<none>");
    EXPECT_EQ(Text("gem"), "$(gem_FRAME_0)");

    // Refresh reloads every icon's frames from its own "Texture".
    m_Images["coin.png"] = {32, 32};
    const int lists = m_GlyphLists;
    m_Icons->RefreshChangedIcons();
    EXPECT_GT(m_GlyphLists, lists);
    ASSERT_EQ(m_Glyphs.size(), 1u);
    EXPECT_EQ(m_Glyphs[0].m_Width, 32);

    // A loaded set waits for the icons of its list, then validates once more.
    auto loaded = Make<CProject_TextIcons>("Loaded");
    auto first = Make<CTextIconDefinition>("Icons_1", loaded);
    auto second = Make<CTextIconDefinition>("Icons_2", loaded);
    ASSERT_TRUE(first->SetPropertyText("", "Texture", "coin.png"));
    ASSERT_TRUE(second->SetPropertyText("", "Texture", "coin.png"));
    loaded->GetRecords().clear();
    loaded->OnLoad();
    EXPECT_EQ(loaded->GetPendingIconCount(), 2);
    first->OnLoad();
    EXPECT_EQ(loaded->GetPendingIconCount(), 2);
    EXPECT_TRUE(loaded->AreIconsDirty());
    second->OnLoad();
    EXPECT_EQ(loaded->GetPendingIconCount(), -1);
    EXPECT_FALSE(loaded->AreIconsDirty());
    EXPECT_EQ(Text("Icons_2"), "$(Icons_2_FRAME_0)");
}
} // namespace
} // namespace ox
