// The locale system: the dictionary list, later files winning, references and
// their cache, cycles and the used characters.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Localization/DictionaryXml.h"
#include "Localization/ILocaleEditor.h"
#include "Localization/ILocaleSystem.h"
#include "Localization/LocaleFactories.h"
#include "LogCapture.h"
#include "JSON/JSONManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
void WriteDictionary(const fs::path& path, const TextMap& entries)
{
    auto stream = Util::CreateMemoryStream("dictionary");
    ASSERT_TRUE(WriteDictionaryXml(Util::CreateStreamWriter(stream, false), entries));
    const auto* data = reinterpret_cast<const char*>(stream->GetData());
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(data, stream->GetSize());
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A locale system without files: entries come in through the editor.
class LocaleExpansionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Json = std::make_shared<CJSONManager>([] { return std::string("de"); }, "");
        ASSERT_TRUE(m_Json->InsertJsonData(R"({"title": "My Game", "hello": {"en": "Hi", "de": "Hallo"}})"));
        SLocaleServices services;
        services.m_Json = m_Json;
        test::ScopedLogCapture log;
        m_System = CreateLocaleSystem(services);
        ASSERT_TRUE(m_System);
        EXPECT_EQ(log.Count("Dictionary list is empty"), 1u);
        m_Editor = m_System->GetLocaleEditor();
    }

    void Set(const TextMap& entries) { ASSERT_TRUE(m_Editor->ReplaceDictionary(entries)); }

    std::shared_ptr<CJSONManager> m_Json;
    std::shared_ptr<ILocaleSystem> m_System;
    std::shared_ptr<ILocaleEditor> m_Editor;
};

TextResolver Supplying(std::string name, std::string value)
{
    return [name, value](std::string_view asked, std::string& out)
    {
        if (asked != name)
            return false;
        out = value;
        return true;
    };
}
} // namespace

TEST_F(LocaleExpansionTest, ReferencesAreReplaced)
{
    Set({{"A", "x $(B) $(B)"},
         {"B", "y"},
         {"EMPTY", "[$()]"},
         {"MISS", "$(MISSING) stays"},
         {"JSON", "$(json:title) / $(json:hello) / $(json:absent)"},
         {"PAREN", "$(A(B)) $(unclosed"},
         {"A(B", "p"},
         {"NESTED", "<$(A)>"}});
    struct SCase
    {
        std::string m_Key;
        std::string m_Text;
    };
    const SCase cases[] = {
        {"A", "x y y"},
        {"EMPTY", "[]"},
        {"MISS", "$(MISSING) stays"},
        {"JSON", "My Game / Hallo / $(json:absent)"},
        {"PAREN", "p) $(unclosed"},
        {"NESTED", "<x y y>"},
        // A key that is not in the dictionary stands for itself, expanded.
        {"not a key: $(B)", "not a key: y"},
    };
    for (const SCase& c : cases)
    {
        std::string out = "previous";
        EXPECT_TRUE(m_System->Translate(c.m_Key, out, {})) << c.m_Key;
        EXPECT_EQ(out, c.m_Text) << c.m_Key;
    }
    EXPECT_FALSE(m_System->IsDynamic("A"));
    EXPECT_TRUE(m_System->IsDynamic("MISS"));
    EXPECT_TRUE(m_System->IsDynamic("JSON"));
    EXPECT_TRUE(m_System->IsDynamic("free $(text)"));
    EXPECT_FALSE(m_System->IsDynamic("free $(text"));
    EXPECT_EQ(m_System->ExpandText("$(B)$(json:title)", {}), "yMy Game");

    // A view that ends with its terminator is looked up without it.
    EXPECT_EQ(m_System->Translate(std::string_view("B\0", 2)), "y");

    std::string out = "kept";
    EXPECT_FALSE(m_System->Translate("", out, {}));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(m_System->HasKey(""));
    EXPECT_TRUE(m_System->HasKey("B"));
}

TEST_F(LocaleExpansionTest, FinalExpansionsStayAndOthersFollowChanges)
{
    Set({{"A", "x $(B)"}, {"B", "y"}, {"C", "$(MISSING)"}});
    EXPECT_EQ(m_System->Translate("A"), "x y");
    EXPECT_EQ(m_System->Translate("C"), "$(MISSING)");
    m_Editor->SetText("B", "z");
    m_Editor->SetText("MISSING", "found");
    // A final expansion is kept for good; an open one is made again.
    EXPECT_EQ(m_System->Translate("A"), "x y");
    EXPECT_EQ(m_System->Translate("C"), "found");
    EXPECT_FALSE(m_System->IsDynamic("C"));
}

TEST_F(LocaleExpansionTest, ChangeableTextsPassTheirChangeabilityOn)
{
    // OUTER takes in MIDDLE, which takes in a run-time text: a change of the
    // run-time text must reach OUTER too.
    Set({{"OUTER", "[$(MIDDLE)]"}, {"MIDDLE", "score $(SCORE)"}});
    m_Editor->SetRuntimeText("SCORE", "1");
    EXPECT_EQ(m_System->Translate("OUTER"), "[score 1]");
    EXPECT_TRUE(m_System->IsDynamic("OUTER"));
    EXPECT_TRUE(m_System->IsDynamic("MIDDLE"));
    EXPECT_TRUE(m_Editor->IsRuntimeText("SCORE"));
    m_Editor->SetRuntimeText("SCORE", "2");
    EXPECT_EQ(m_System->Translate("OUTER"), "[score 2]");

    // A dictionary text is never replaced by a run-time text, nor removed as one.
    m_Editor->SetRuntimeText("MIDDLE", "runtime");
    m_Editor->RemoveRuntimeText("MIDDLE");
    EXPECT_EQ(m_System->Translate("MIDDLE"), "score 2");
    m_Editor->RemoveRuntimeText("SCORE");
    EXPECT_FALSE(m_System->HasKey("SCORE"));
    EXPECT_EQ(m_System->Translate("OUTER"), "[score $(SCORE)]");
}

TEST_F(LocaleExpansionTest, ResolverValuesAreNeverCached)
{
    Set({{"GREETING", "Hello $(NAME)"}, {"PLAIN", "Hello"}});
    std::string out;
    EXPECT_TRUE(m_System->Translate("GREETING", out, Supplying("NAME", "Ann")));
    EXPECT_EQ(out, "Hello Ann");
    EXPECT_TRUE(m_System->Translate("GREETING", out, Supplying("NAME", "Bob")));
    EXPECT_EQ(out, "Hello Bob");
    EXPECT_EQ(m_System->Translate("GREETING"), "Hello $(NAME)");
    // A cached open expansion does not hide what a later resolver supplies.
    EXPECT_TRUE(m_System->Translate("GREETING", out, Supplying("NAME", "Cy")));
    EXPECT_EQ(out, "Hello Cy");

    EXPECT_FALSE(m_System->Translate("Hi $(NAME)!", out, Supplying("NAME", "Dee")));
    EXPECT_EQ(out, "Hi Dee!");
    EXPECT_EQ(m_System->ExpandText("Hi $(NAME)!", Supplying("NAME", "Eve")), "Hi Eve!");
    EXPECT_TRUE(m_System->Translate("PLAIN", out, Supplying("NAME", "x")));
    EXPECT_EQ(out, "Hello");
}

TEST_F(LocaleExpansionTest, CyclesAreReportedAndLeftInPlace)
{
    const std::string cycleA = "The key \"A\" causes a cyclical reference in the dictionary!";
    const std::string cycleB = "The key \"B\" causes a cyclical reference in the dictionary!";
    {
        Set({{"A", "x $(A)"}});
        test::ScopedLogCapture log;
        EXPECT_EQ(m_System->Translate("A"), "x $(A)");
        EXPECT_EQ(log.Count(cycleA), 1u);
        EXPECT_EQ(log.Find(cycleA)->letter, 'e');
    }
    {
        Set({{"A", "$(B)"}, {"B", "$(A)"}});
        test::ScopedLogCapture log;
        EXPECT_EQ(m_System->Translate("A"), "$(B)");
        EXPECT_EQ(m_System->Translate("B"), "$(B)");
        EXPECT_EQ(log.Count(cycleB), 1u);
        EXPECT_EQ(log.Count(cycleA), 0u);
    }
}

TEST_F(LocaleExpansionTest, DeepAndExplosiveReferencesAreBounded)
{
    TextMap chain;
    for (int i = 0; i < 500; ++i)
        chain["K" + std::to_string(i)] = "$(K" + std::to_string(i + 1) + ")";
    chain["K500"] = "end";
    Set(chain);
    test::ScopedLogCapture log;
    EXPECT_EQ(m_System->Translate("K499"), "end");
    // The far end stays unresolved instead of exhausting the stack.
    EXPECT_NE(m_System->Translate("K0"), "end");
    EXPECT_GE(log.Entries().size(), 1u);

    TextMap doubling;
    for (int i = 0; i < 40; ++i)
        doubling["D" + std::to_string(i)] =
            "$(D" + std::to_string(i + 1) + ")$(D" + std::to_string(i + 1) + ")";
    doubling["D40"] = "ab";
    Set(doubling);
    EXPECT_LE(m_System->Translate("D0").size(), size_t(1) << 20);
}

TEST_F(LocaleExpansionTest, UsedCharactersFollowTheDictionary)
{
    Set({{"A", "ab"}, {"B", "\xC5\xBC$(A)"}});
    CodePointSet used;
    EXPECT_EQ(m_System->GetUsedCharacters(used), (CodePointSet{'a', 'b', 0x17C}));
    m_Editor->SetText("A", "\xF0\x9F\x98\x80");
    // B's expansion was final and keeps "ab".
    EXPECT_EQ(m_System->GetUsedCharacters(used), (CodePointSet{'a', 'b', 0x17C, 0x1F600}));
    // Invalid UTF-8 yields single bytes, never the reserved key of the set.
    m_Editor->SetText("BAD", "\xFF\xFE\xF4\x90\x80\x80");
    m_System->GetUsedCharacters(used);
    for (uint32_t codePoint : used)
        EXPECT_LE(codePoint, 0x10FFFFu);
    m_Editor->ClearDictionary();
    EXPECT_TRUE(m_System->GetUsedCharacters(used).empty());

    TextMap dictionary;
    Set({{"A", "x $(B)"}, {"B", "y"}});
    m_Editor->GetDictionary(dictionary);
    EXPECT_EQ(dictionary, (TextMap{{"A", "x y"}, {"B", "y"}}));
}

TEST_F(LocaleExpansionTest, EditorFallsBackOnceTheLocaleSystemIsGone)
{
    m_System.reset();
    std::string out;
    EXPECT_FALSE(m_Editor->Translate("KEY", out));
    EXPECT_EQ(out, "KEY");
    EXPECT_EQ(m_Editor->Translate("KEY"), "KEY");
    EXPECT_FALSE(m_Editor->HasKey("KEY"));
    EXPECT_FALSE(m_Editor->ReplaceDictionary({{"K", "v"}}));
    EXPECT_EQ(m_Editor->GetMainDictionaryPath(), "");
    TextMap untouched{{"x", "y"}};
    m_Editor->GetDictionary(untouched);
    EXPECT_EQ(untouched.size(), 1u);

    test::ScopedLogCapture log;
    EXPECT_FALSE(CreateLocaleEditor(nullptr, nullptr));
    EXPECT_EQ(log.Count("Failed to initialize locale editor. Locale system was not provided."), 1u);
}

// Dictionary files found through the file system.
class LocaleFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-locale-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Game = m_Root / "Game";
        fs::create_directories(m_Game);
        auto config = std::make_shared<CConfig>("ox-locale-test-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Game.string());
        SFileSystemServices services;
        services.m_Config = config;
        services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        m_FileSystem = std::make_shared<CFileSystem>(services);
        ASSERT_TRUE(m_FileSystem->Initialize(false, false));
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    std::shared_ptr<ILocaleSystem> Create()
    {
        SLocaleServices services;
        services.m_FileSystem = m_FileSystem;
        services.m_DeviceDictionaries = [this] { return m_Device; };
        services.m_LoadInfoTextFiles = [this](std::vector<std::string>& out)
        {
            out = m_LoadInfo;
            return !m_LoadInfo.empty();
        };
        services.m_ReportFolder = (m_Root / "out/").string();
        return CreateLocaleSystem(services);
    }

    void Refresh()
    {
        m_FileSystem->PostponeRefresh(0);
        m_FileSystem->RefreshMap();
    }

    fs::path m_Root;
    fs::path m_Game;
    std::shared_ptr<CFileSystem> m_FileSystem;
    std::string m_Device;
    std::vector<std::string> m_LoadInfo;
};

TEST_F(LocaleFilesTest, LaterFilesWinAndBadFilesAreReported)
{
    WriteDictionary(m_Game / "text.xml", {{"A", "a1"}, {"B", "b1"}});
    WriteDictionary(m_Game / "sub" / "text_ios.xml", {{"B", "b2"}, {"C", "c2"}});
    std::ofstream(m_Game / "broken.xml") << "<Workbook><Worksheet>";
    Refresh();
    m_Device = " text.xml , text_ios.xml,missing.xml,broken.xml";
    test::ScopedLogCapture log;
    auto system = Create();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->Translate("A"), "a1");
    EXPECT_EQ(system->Translate("B"), "b2");
    EXPECT_EQ(system->Translate("C"), "c2");
    EXPECT_EQ(log.Count("  Dictionary file doesn't exists missing.xml"), 1u);
    EXPECT_EQ(log.Count("  File \"broken.xml\" is corrupted..."), 1u);
    EXPECT_EQ(log.Count("Loading locale files done."), 1u);
    EXPECT_EQ(system->GetLocaleEditor()->GetMainDictionaryPath(), "text.xml");

    // An explicit list replaces everything, run-time texts included; empty
    // names stay and are reported missing.
    system->GetLocaleEditor()->SetRuntimeText("R", "r");
    system->LoadDictionaries("text_ios.xml;;");
    EXPECT_FALSE(system->HasKey("A"));
    EXPECT_FALSE(system->HasKey("R"));
    EXPECT_EQ(system->Translate("B"), "b2");
    EXPECT_EQ(log.Count("  Dictionary file doesn't exists "), 2u);

    system->Reload({});
    EXPECT_FALSE(system->HasKey("B"));
    EXPECT_EQ(log.Count("Dictionary list is empty"), 1u);
}

TEST_F(LocaleFilesTest, LoadInformationListsTheTextFilesAndTheCredits)
{
    WriteDictionary(m_Game / "game_texts.xml", {{"A", "from load info"}});
    WriteDictionary(m_Game / "text_CreditsMiddleware.xml", {{"CREDITS", "credits"}});
    WriteDictionary(m_Game / "text.xml", {{"A", "from device"}});
    Refresh();
    m_Device = "text.xml";
    m_LoadInfo = {"game_texts.xml"};
    auto system = Create();
    EXPECT_EQ(system->Translate("A"), "from load info");
    EXPECT_EQ(system->Translate("CREDITS"), "credits");
}

TEST_F(LocaleFilesTest, TestReportHoldsItsHeadings)
{
    auto system = Create();
    system->WriteTestReport();
    EXPECT_EQ(ReadFile(m_Root / "out" / "localization_test_report.txt"),
              "Missing translations\n\n\nTranslations same as English\n\n");
}
