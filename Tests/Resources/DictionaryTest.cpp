// The dictionary spreadsheet: reading both forms, character references,
// byte-exact writing and the round trip of keys and texts.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Localization/DictionaryXml.h"
#include "Localization/ILocaleEditor.h"
#include "Localization/ILocaleSystem.h"
#include "Localization/LocaleFactories.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
const std::string kPrologue = "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n";

// The exact bytes the writer gives for {"A<b": "Fish & \"Chips\"", "K": ""}.
const std::string kCanonical =
    kPrologue + "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                "\t<Worksheet ss:Name=\"Arkusz1\">\n"
                "\t\t<Table ss:ExpandedColumnCount=\"2\" x:FullColumns=\"1\" x:FullRows=\"1\">\n"
                "\t\t\t<Column ss:AutoFitWidth=\"0\" ss:Width=\"200\"/>\n"
                "\t\t\t<Column ss:AutoFitWidth=\"0\" ss:Width=\"500\"/>\n"
                "\t\t\t<Row>\n"
                "\t\t\t\t<Cell>\n"
                "\t\t\t\t\t<Data ss:Type=\"String\">A&lt;b</Data>\n"
                "\t\t\t\t</Cell>\n"
                "\t\t\t\t<Cell>\n"
                "\t\t\t\t\t<Data ss:Type=\"String\">Fish &amp; &quot;Chips&quot;</Data>\n"
                "\t\t\t\t</Cell>\n"
                "\t\t\t</Row>\n"
                "\t\t\t<Row>\n"
                "\t\t\t\t<Cell>\n"
                "\t\t\t\t\t<Data ss:Type=\"String\">K</Data>\n"
                "\t\t\t\t</Cell>\n"
                "\t\t\t\t<Cell>\n"
                "\t\t\t\t\t<Data ss:Type=\"String\"/>\n"
                "\t\t\t\t</Cell>\n"
                "\t\t\t</Row>\n"
                "\t\t</Table>\n"
                "\t</Worksheet>\n"
                "</Workbook>\n";

bool Read(const std::string& bytes, TextMap& out)
{
    auto stream = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, "text.xml");
    return ReadDictionaryXml(Util::CreateStreamReader(stream, false), out);
}

std::string Write(const TextMap& entries)
{
    auto stream = Util::CreateMemoryStream("out.xml");
    EXPECT_TRUE(WriteDictionaryXml(Util::CreateStreamWriter(stream, false), entries));
    stream->Seek(0, STREAM_SEEK_BEGIN);
    return Util::CreateStreamReader(stream, false)->ReadToEnd();
}

// A workbook around the given table content, in either form.
std::string Workbook(const std::string& rows, const std::string& worksheet = "Worksheet")
{
    return kPrologue + "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<" + worksheet +
           " ss:Name=\"S\">\n<Table>\n" + rows +
           "</Table>\n<WorksheetOptions><Selected/></WorksheetOptions>\n</" + worksheet + ">\n</Workbook>\n";
}

std::string Row(const std::string& key, const std::string& text)
{
    return "<Row><Cell><Data ss:Type=\"String\">" + key + "</Data></Cell><Cell><Data ss:Type=\"String\">" +
           text + "</Data></Cell></Row>\n";
}
} // namespace

TEST(DictionaryText, DecodesReferences)
{
    struct SCase
    {
        std::string m_In;
        std::string m_Out;
    };
    const SCase cases[] = {
        {"Fish &amp; Chips", "Fish & Chips"},
        {"A&nbsp;B", "A B"},
        {"line&cr;next", "line\\nnext"},
        {"&quot;q&quot; &apos;a&apos; &lt;&gt;", "\"q\" 'a' <>"},
        {"&#x41;&#65;&#X42;", "AAB"},
        {"&#x20AC;&#128512;", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"&#0x43;", "C"},
        {"Tom & Jerry", "Tom  Jerry"},
        {"&unknown;", "unknown;"},
        // Named references take the one character after the name, whatever it is.
        {"&ampX&lt", "&<"},
        {"&", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(DecodeDictionaryText(c.m_In), c.m_Out) << c.m_In;
}

TEST(DictionaryText, RejectsMalformedAndInvalidCharacterNumbers)
{
    struct SCase
    {
        std::string m_In;
        std::string m_Out;
        std::string m_Message;
    };
    const SCase cases[] = {
        // Two characters after "#" are read as a decimal number.
        {"&#xA;", "#xA;", "Failed to parse \"xA\" as a number."},
        {"a&#12", "a#12", "Failed to find closing ';' after encoded value in \"a&#12\"."},
        {"&#;", "#;", "\"\" is no valid character number."},
        {"&#0;", "#0;", "\"0\" is no valid character number."},
        {"&#-65;", "#-65;", "\"-65\" is no valid character number."},
        {"&#x110000;", "#x110000;", "\"x110000\" is no valid character number."},
        {"&#xD800;", "#xD800;", "\"xD800\" is no valid character number."},
        // Extra digits must not wrap around to a valid character.
        {"&#x100000041;", "#x100000041;", "\"x100000041\" is no valid character number."},
        {"&#0x100000041;", "#0x100000041;", "\"0x100000041\" is no valid character number."},
        {"&#99999999999;", "#99999999999;", "Failed to parse \"99999999999\" as a number."},
    };
    for (const SCase& c : cases)
    {
        test::ScopedLogCapture log;
        EXPECT_EQ(DecodeDictionaryText(c.m_In), c.m_Out) << c.m_In;
        const auto entry = log.Find(c.m_Message);
        ASSERT_TRUE(entry) << c.m_In;
        EXPECT_EQ(entry->letter, 'e');
        EXPECT_EQ(entry->verbosity, 1);
    }
}

TEST(DictionaryText, EncodingRoundTripsAnyText)
{
    for (const std::string text : {"plain", "<tag attr=\"v\">&amp;</tag>", "&#65; &nbsp; &cr;",
                                   "a > b & c < d", " leading and trailing ", "\xC5\xBC\xC3\xB3\xC5\x82w"})
        EXPECT_EQ(DecodeDictionaryText(EncodeDictionaryText(text)), text);
    EXPECT_EQ(EncodeDictionaryText("\"&<>x"), "&quot;&amp;&lt;&gt;x");
}

TEST(DictionaryXml, WritesTheCanonicalFormAndReadsItBack)
{
    const TextMap entries{{"A<b", "Fish & \"Chips\""}, {"K", ""}};
    EXPECT_EQ(Write(entries), kCanonical);
    TextMap read;
    test::ScopedLogCapture log;
    ASSERT_TRUE(Read(kCanonical, read));
    EXPECT_EQ(read, entries);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Write(read), kCanonical);
}

TEST(DictionaryXml, KeysWithMarkupCharactersRoundTrip)
{
    // Keys were once written raw: a "<" made the whole file unloadable.
    const TextMap entries{{"<b>", "bold"},
                          {"a&amp;b", "literal entity"},
                          {"q\"uote", "x"},
                          {"x>y", ""},
                          {"MENU_START", "Start &#65; \xE2\x82\xAC"}};
    TextMap read;
    ASSERT_TRUE(Read(Write(entries), read));
    EXPECT_EQ(read, entries);
}

TEST(DictionaryXml, AnEmptyDictionaryRoundTrips)
{
    // The written table holds its two columns and no row: the reader must see
    // the table's end instead of searching past it for a row.
    TextMap read{{"stale", "entry"}};
    test::ScopedLogCapture log;
    ASSERT_TRUE(Read(Write({}), read));
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST(DictionaryXml, ReadsTheOpenOfficeFormAfterLoggingTheExcelFailure)
{
    TextMap read;
    test::ScopedLogCapture log;
    ASSERT_TRUE(Read(Workbook(Row("K", "v"), "ss:Worksheet"), read));
    EXPECT_EQ(read, (TextMap{{"K", "v"}}));
    EXPECT_EQ(log.Count("Invalid Excel format trying OpenOffice."), 1u);
    EXPECT_EQ(log.Count("Invalid OpenOffice format."), 0u);
}

TEST(DictionaryXml, RowsAreReadInOrderAndBadRowsSkipped)
{
    const std::string rows =
        Row("A", "first") + Row("A", "second") +
        // The key cell left out by the spreadsheet: the text cell alone is no entry.
        "<Row><Cell ss:Index=\"2\"><Data ss:Type=\"String\">orphan</Data></Cell></Row>\n"
        // Empty Data with and without an end tag; a third cell is ignored.
        "<Row><Cell><Data>E</Data></Cell><Cell><Data></Data></Cell><Cell><Data>x</Data></Cell></Row>\n"
        "<Row><Cell><Data>F</Data></Cell><Cell><Data/></Cell></Row>\n"
        "<Row><Cell><Data>G</Data></Cell><Cell><Data>  spaced text  </Data></Cell></Row>\n";
    TextMap read;
    test::ScopedLogCapture log;
    ASSERT_TRUE(Read(Workbook(rows), read));
    EXPECT_EQ(read, (TextMap{{"A", "first"}, {"E", ""}, {"F", ""}, {"G", "  spaced text  "}}));
    EXPECT_TRUE(log.Entries().empty());

    ASSERT_TRUE(Read(Workbook(""), read));
    EXPECT_TRUE(read.empty());
}

TEST(DictionaryXml, RefusesDocumentsThatAreNoDictionary)
{
    const std::string cases[] = {
        "",
        "not xml at all",
        "<Other><Worksheet><Table></Table></Worksheet></Other>",
        "<Workbook><Worksheet><Row/></Worksheet></Workbook>",
        // Truncated at every interesting place.
        kCanonical.substr(0, kCanonical.find("<Table")),
        kCanonical.substr(0, kCanonical.find("Fish")),
        kCanonical.substr(0, kCanonical.find("</Table>")),
        kCanonical.substr(0, kCanonical.find("</Workbook>")),
        Workbook(Row("A", "v")).substr(0, Workbook(Row("A", "v")).rfind("</Worksheet>")),
    };
    for (const std::string& bytes : cases)
    {
        TextMap read;
        test::ScopedLogCapture log;
        EXPECT_FALSE(Read(bytes, read)) << bytes;
        EXPECT_EQ(log.Count("Invalid Excel format trying OpenOffice."), 1u) << bytes;
        EXPECT_EQ(log.Count("Invalid OpenOffice format."), 1u) << bytes;
    }
    TextMap read;
    EXPECT_FALSE(ReadDictionaryXml(nullptr, read));
}

class DictionaryFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-dictionary-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        fs::create_directories(m_Root / "Game");
        auto config = std::make_shared<CConfig>("ox-dictionary-test-without-config-file");
        config->SetString("FileSystem.RootPaths", (m_Root / "Game").string());
        SFileSystemServices services;
        services.m_Config = config;
        services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        m_FileSystem = std::make_shared<CFileSystem>(services);
        ASSERT_TRUE(m_FileSystem->Initialize(false, false));
        SLocaleServices locale;
        locale.m_FileSystem = m_FileSystem;
        locale.m_DeviceDictionaries = [] { return std::string("text.xml"); };
        m_System = CreateLocaleSystem(locale);
        ASSERT_TRUE(m_System);
        m_Editor = m_System->GetLocaleEditor();
        ASSERT_TRUE(m_Editor);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    fs::path m_Root;
    std::shared_ptr<CFileSystem> m_FileSystem;
    std::shared_ptr<ILocaleSystem> m_System;
    std::shared_ptr<ILocaleEditor> m_Editor;
};

TEST_F(DictionaryFilesTest, SavedDictionaryLoadsAgainThroughTheFileSystem)
{
    const TextMap entries{{"<KEY>", "a & b"}, {"TITLE", "Game"}};
    ASSERT_TRUE(m_Editor->SaveDictionaryToXml("text.xml", (m_Root / "Game").string(), entries));
    std::ifstream in(m_Root / "Game" / "text.xml", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, Write(entries));

    TextMap read;
    ASSERT_TRUE(m_Editor->LoadDictionaryFromXml("TEXT.xml", read));
    EXPECT_EQ(read, entries);
    m_System->LoadDictionaries({});
    EXPECT_EQ(m_System->Translate("<KEY>"), "a & b");
    EXPECT_EQ(m_Editor->GetMainDictionaryPath(), "text.xml");

    EXPECT_FALSE(m_Editor->LoadDictionaryFromXml("missing.xml", read));
}

TEST_F(DictionaryFilesTest, DumpsFolderIsWrittenOutsideTheSearchDirectories)
{
    const std::string folder = (m_Root / "dumps/").string();
    ASSERT_TRUE(m_Editor->SaveDictionaryToXml("usedTexts.xml", folder, {{"K", "v"}}));
    EXPECT_TRUE(fs::exists(m_Root / "dumps" / "usedTexts.xml"));
}
