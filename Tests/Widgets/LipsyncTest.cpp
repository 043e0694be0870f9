// The lip-sync widget: its four file forms, the binary writers and the
// conversion into binary files, and a line played against a sound.

#include "Widgets/Lipsync.h"
#include "Audio/SoundInstance.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "LogCapture.h"
#include "WidgetFixture.h"
#include "Widgets/WidgetMediaServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ox::test
{
namespace
{
using CharacterMap = CLipsync::CharacterMap;
using LineMap = CLipsync::LineMap;

constexpr int16_t Code(char first, char second = 0)
{
    return static_cast<int16_t>(static_cast<unsigned char>(first) |
                                (static_cast<unsigned char>(second) << 8));
}

// The bytes a writer produces; empty when it answers false.
template <class TMap, class TWrite> std::string Written(const TMap& map, TWrite write)
{
    const auto stream = Util::CreateMemoryStream();
    if (!write(Util::CreateStreamWriter(stream, false), map))
        return {};
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

std::string U32(uint32_t value)
{
    return std::string{char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                       char(value >> 24)};
}

std::string U16(uint16_t value)
{
    return std::string{char(value & 0xFF), char(value >> 8)};
}

const char* const kCharacterText = "#bitmaps mouths\n"
                                   "# comment line\n"
                                   "aa 1 mouth_a.png 0\n"
                                   "x 1 mouth_x.png 0\n"
                                   "oo 1 mouth_o.png\n" // three words: skipped
                                   "\n"
                                   "  ee   1 mouth_e.png 0  \r\n";

const char* const kLineText = R"(<lipsync>
  <phn msStart="0" msSEnd="100">aa</phn>
  <note msStart="50" msSEnd="900">ee</note>
  <phn msStart="100" msSEnd="250">ee</phn>
  <phn msStart="250" msSEnd="400">oo</phn>
</lipsync>)";

TEST(LipsyncFiles, WritersProduceTheDocumentedBytes)
{
    // One line entry: "LS01", count 1, start, code in the low 16 bits.
    EXPECT_EQ(Written(LineMap{{300, Code('a')}}, &CLipsync::WriteLineMap),
              "LS01" + U32(1) + U32(300) + U32('a'));
    // Three codes sharing two bitmap names: the names once, in key order of
    // their first use, and each entry points at its name.
    const CharacterMap character{{Code('a'), "open.png"}, {Code('e'), "wide.png"}, {Code('o'), "open.png"}};
    EXPECT_EQ(Written(character, &CLipsync::WriteCharacterMap),
              "LC01" + U32(2) + U32(3) + U32(8) + "open.png" + U32(8) + "wide.png" + U16('a') + U16(0) +
                  U16('e') + U16(1) + U16('o') + U16(0));
    // Nothing is written for an empty map or without a stream.
    EXPECT_EQ(Written(LineMap{}, &CLipsync::WriteLineMap), "");
    EXPECT_EQ(Written(CharacterMap{}, &CLipsync::WriteCharacterMap), "");
    EXPECT_FALSE(CLipsync::WriteLineMap(nullptr, LineMap{{1, 1}}));
    EXPECT_FALSE(CLipsync::WriteCharacterMap(nullptr, character));
}

TEST(LipsyncFiles, BinaryFormsReadBackWhatTheWritersWrote)
{
    const CharacterMap character{{Code('a', 'a'), "a.png"}, {Code('x'), "x.png"}, {-2, "negative.png"}};
    CharacterMap readCharacter;
    ASSERT_TRUE(
        CLipsync::ParseCharacterBinary(Written(character, &CLipsync::WriteCharacterMap), readCharacter));
    EXPECT_EQ(readCharacter, character);

    const LineMap line{{-5, Code('x')}, {0, Code('a', 'a')}, {120, -1}, {2000000000, Code('x')}};
    LineMap readLine;
    ASSERT_TRUE(CLipsync::ParseLineBinary(Written(line, &CLipsync::WriteLineMap), readLine));
    EXPECT_EQ(readLine, line);
}

TEST(LipsyncFiles, TextFormsFollowTheirRules)
{
    CharacterMap character;
    ASSERT_TRUE(CLipsync::ParseCharacterText(kCharacterText, character));
    EXPECT_EQ(character, (CharacterMap{{Code('a', 'a'), "mouth_a.png"},
                                       {Code('x'), "mouth_x.png"},
                                       {Code('e', 'e'), "mouth_e.png"}}));
    // Without "#bitmaps" on the first line nothing is read, valid lines or not.
    EXPECT_FALSE(CLipsync::ParseCharacterText("bitmaps\naa 1 mouth_a.png 0\n", character));
    EXPECT_TRUE(character.empty());

    LineMap line;
    ASSERT_TRUE(CLipsync::ParseLineText(kLineText, line));
    // Other children are ignored; the mouth closes at the last "msSEnd".
    EXPECT_EQ(line, (LineMap{{0, Code('a', 'a')}, {100, Code('e', 'e')}, {250, Code('o', 'o')}, {400, 'x'}}));

    struct SCase
    {
        const char* text;
        LineMap expected;
    };
    const SCase cases[] = {
        {R"(<lipsync><phn msStart="10" msSEnd="20">a</phn></lipsync>)", {{10, Code('a')}, {20, 'x'}}},
        {R"(<lipsync><phn msStart="10" msSEnd="20"></phn></lipsync>)", {{10, 0}, {20, 'x'}}},
        {R"(<lipsync><phn msStart="ten" msSEnd="?">ab</phn></lipsync>)", {{0, 'x'}}},
        {R"(<lipsync></lipsync>)", {{0, 'x'}}},
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(CLipsync::ParseLineText(c.text, line)) << c.text;
        EXPECT_EQ(line, c.expected) << c.text;
    }
    EXPECT_FALSE(CLipsync::ParseLineText("<talk><phn msStart=\"1\">a</phn></talk>", line));
    EXPECT_FALSE(CLipsync::ParseLineText("", line));
}

TEST(LipsyncFiles, BinaryReadersHoldCountsToTheBytesPresent)
{
    CharacterMap character;
    LineMap line;
    // 12 bytes that claim four billion names or entries.
    EXPECT_FALSE(CLipsync::ParseCharacterBinary("LC01" + U32(0xFFFFFFFF) + U32(0), character));
    EXPECT_FALSE(CLipsync::ParseCharacterBinary("LC01" + U32(0) + U32(0xFFFFFFFF), character));
    EXPECT_FALSE(CLipsync::ParseLineBinary("LS01" + U32(0xFFFFFFFF) + U32(0), line));
    // A name longer than the file.
    EXPECT_FALSE(CLipsync::ParseCharacterBinary("LC01" + U32(1) + U32(0) + U32(1000) + "abc", character));

    // An entry whose name index lies past the names is skipped.
    ASSERT_TRUE(CLipsync::ParseCharacterBinary(
        "LC01" + U32(1) + U32(2) + U32(1) + "m" + U16('a') + U16(0) + U16('b') + U16(1), character));
    EXPECT_EQ(character, (CharacterMap{{Code('a'), "m"}}));

    // Every shortened copy of a good file is refused and leaves the map empty.
    const std::string characterFile =
        Written(CharacterMap{{Code('a'), "one"}, {Code('b'), "two"}}, &CLipsync::WriteCharacterMap);
    for (size_t size = 0; size < characterFile.size(); ++size)
    {
        EXPECT_FALSE(CLipsync::ParseCharacterBinary(characterFile.substr(0, size), character)) << size;
        EXPECT_TRUE(character.empty());
    }
    const std::string lineFile = Written(LineMap{{1, 2}, {3, 4}}, &CLipsync::WriteLineMap);
    for (size_t size = 0; size < lineFile.size(); ++size)
    {
        EXPECT_FALSE(CLipsync::ParseLineBinary(lineFile.substr(0, size), line)) << size;
        EXPECT_TRUE(line.empty());
    }
}

TEST(LipsyncFiles, APathWithoutAnExtensionIsItsOwnBase)
{
    EXPECT_EQ(CLipsync::BaseOf("Voices/line"), "Voices/line");
    EXPECT_EQ(CLipsync::BaseOf("Voices/line.liptext"), "Voices/line");
    EXPECT_EQ(CLipsync::BaseOf("Voices\\v1.0\\line"), "Voices\\v1.0\\line");
    EXPECT_EQ(CLipsync::BaseOf("a.b.c"), "a.b");
}

class LipsyncTest : public WidgetFixture
{
protected:
    // A sound the tests keep alive and whose sound objects they describe.
    class CTestSound final : public CSoundInstance
    {
    public:
        bool IsPlaying() const override { return true; }
    };

    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_SavedMedia = WidgetMediaServices();
        WidgetMediaServices().m_SoundObjects = [this](ISoundInstance&, std::vector<SSoundObjectState>& out)
        { out = m_SoundObjects; };
        WriteFile("hero.lipchar", kCharacterText);
        WriteFile("line1.liptext", kLineText);
    }
    void TearDown() override
    {
        WidgetMediaServices() = m_SavedMedia;
        WidgetFixture::TearDown();
    }

    // A game file the file system finds (by its name) from the next look-up on.
    void WriteFile(const std::string& name, std::string_view bytes) const
    {
        WriteGameFile(name, bytes);
        IFileSystem& files = *HierarchyServices().m_FileSystem;
        files.PostponeRefresh(0);
        files.RefreshMap();
    }
    std::string ReadGameFile(const std::string& name) const
    {
        std::ifstream in(GetGameFolder() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::shared_ptr<CLipsync> MakeLips()
    {
        auto lips = Make<CLipsync>("lips");
        lips->SetCharacterFile("hero.lipchar");
        lips->OnLoad();
        return lips;
    }

    static std::string Mouth(const CLipsync& lips)
    {
        auto* image = dynamic_cast<IGfxImage2D*>(lips.GetDrawable().get());
        return image ? image->GetImageName() : "<no image>";
    }

    SWidgetMediaServices m_SavedMedia;
    std::vector<SSoundObjectState> m_SoundObjects;
};

TEST_F(LipsyncTest, TheConversionEntryBakesTheLineAndAMissingCharacterFile)
{
    auto lips = MakeLips();
    lips->LoadLipsyncData("line1");
    const std::string line = ReadGameFile("line1.lipbtex");
    EXPECT_EQ(line, "LS01" + U32(4) + U32(0) + U32(Code('a', 'a') & 0xFFFF) + U32(100) +
                        U32(Code('e', 'e') & 0xFFFF) + U32(250) + U32(Code('o', 'o') & 0xFFFF) + U32(400) +
                        U32('x'));
    const std::string character = ReadGameFile("hero.lipbcha");
    CharacterMap read;
    ASSERT_TRUE(CLipsync::ParseCharacterBinary(character, read));
    EXPECT_EQ(read.size(), 3u);

    // The line is converted every time, the character file only while its
    // binary form is missing.
    WriteFile("hero.lipbcha", "kept");
    WriteFile("line1.lipbtex", "");
    lips->LoadLipsyncData("line1");
    EXPECT_EQ(ReadGameFile("hero.lipbcha"), "kept");
    EXPECT_EQ(ReadGameFile("line1.lipbtex"), line);

    // The binary forms are what the widget reads first.
    std::vector<std::string> names{"old"};
    WriteFile("hero.lipbcha", character);
    WriteFile("hero.lipchar", "not a character file");
    ASSERT_TRUE(CLipsync::GetCharacterBitmaps("hero.lipchar", names));
    EXPECT_EQ(names, (std::vector<std::string>{"mouth_a.png", "mouth_e.png", "mouth_x.png"}));
    names = {"old"};
    EXPECT_FALSE(CLipsync::GetCharacterBitmaps("missing.lipchar", names));
    EXPECT_EQ(names, std::vector<std::string>{"old"});
}

TEST_F(LipsyncTest, NoConversionWritesOutsideItsRoot)
{
    ScopedLogCapture log;
    WriteFile("Sub/evil.liptext", kLineText);
    const std::string root = (GetGameFolder() / "Sub").string();
    std::string output;
    // Binary names that climb out of the root or name a place of their own.
    auto refusals = [&log]
    {
        size_t count = 0;
        for (const std::string& message : log.Messages())
            count += message.rfind("Refusing to write ", 0) == 0;
        return count;
    };
    size_t expected = 0;
    for (const char* source : {"../Sub/evil.liptext", "Sub/../../evil.liptext", "/tmp/evil.liptext",
                               "\\server\\evil.liptext", "C:evil.liptext"})
    {
        EXPECT_FALSE(CLipsync::BakeLineData(source, root, output, 0)) << source;
        EXPECT_EQ(refusals(), ++expected) << source;
    }
    EXPECT_TRUE(output.empty());
    EXPECT_FALSE(std::filesystem::exists(GetGameFolder() / "Sub" / "evil.lipbtex"));
    // A missing source writes nothing either.
    EXPECT_FALSE(CLipsync::BakeLineData("none.liptext", GetGameFolder().string(), output, 0));
    EXPECT_FALSE(CLipsync::BakeCharacterFile("", GetGameFolder().string(), output, 0));
}

TEST_F(LipsyncTest, TheMouthShowsTheFirstStartNotBeforeTheTime)
{
    auto lips = MakeLips();
    EXPECT_EQ(Mouth(*lips), "mouth_x.png");
    lips->StartLine("line1", {});
    ASSERT_TRUE(lips->IsSpeaking());
    struct SStep
    {
        float dt;
        const char* mouth;
    };
    // Times 0 (a start), 50 (between 0 and 100: the later start), 100
    // (exactly a start), 101 (a code the character lacks: the closed mouth),
    // then past the closing 400.
    const SStep steps[] = {{0.0f, "mouth_a.png"},
                           {0.05f, "mouth_e.png"},
                           {0.05f, "mouth_e.png"},
                           {0.001f, "mouth_x.png"},
                           {0.4f, "mouth_x.png"}};
    for (const SStep& step : steps)
    {
        lips->Update(step.dt);
        EXPECT_EQ(Mouth(*lips), step.mouth) << lips->GetTime();
    }
    EXPECT_FALSE(lips->IsSpeaking());
}

TEST_F(LipsyncTest, TheSoundIsTheClockWhileExactlyOneObjectPlays)
{
    auto lips = MakeLips();
    auto sound = std::make_shared<CTestSound>();
    lips->StartLine("line1", sound);

    m_SoundObjects = {{true, 0.05f, 1.0f}};
    lips->Update(0.5f);
    EXPECT_EQ(lips->GetTime(), 50);
    EXPECT_EQ(Mouth(*lips), "mouth_e.png");
    // The sound may jump either way (a seek): the mouth follows it.
    for (const auto& [position, mouth] :
         {std::pair{0.26f, "mouth_x.png"}, std::pair{0.0f, "mouth_a.png"}, std::pair{0.05f, "mouth_e.png"}})
    {
        m_SoundObjects = {{true, position, 1.0f}};
        lips->Update(0.5f);
        EXPECT_EQ(Mouth(*lips), mouth) << position;
    }
    // Two playing objects: the frame clock alone moves the time.
    m_SoundObjects = {{true, 0.3f, 1.0f}, {true, 0.3f, 1.0f}};
    lips->Update(0.02f);
    EXPECT_EQ(lips->GetTime(), 70);
    // The sound goes: the line it drove ends.
    sound.reset();
    lips->Update(0.0f);
    EXPECT_FALSE(lips->IsSpeaking());
    EXPECT_EQ(Mouth(*lips), "mouth_x.png");
}

TEST_F(LipsyncTest, AutoHideShowsTheMouthOnlyWhileALinePlays)
{
    auto lips = MakeLips();
    lips->SetAutoHideIfInactive(true);
    lips->UpdateVisibility();
    EXPECT_FALSE(lips->GetDrawable()->IsVisible());
    lips->StartLine("line1", {});
    EXPECT_TRUE(lips->GetDrawable()->IsVisible());
    lips->Update(1.0f);
    EXPECT_FALSE(lips->IsSpeaking());
    EXPECT_FALSE(lips->GetDrawable()->IsVisible());
    // A missing line leaves the map empty: nothing moves, the line stays on.
    lips->StartLine("missing", {});
    lips->Update(1.0f);
    EXPECT_TRUE(lips->IsSpeaking());
    EXPECT_EQ(lips->GetTime(), 0);
}
} // namespace
} // namespace ox::test
