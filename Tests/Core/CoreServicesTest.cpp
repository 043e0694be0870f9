#include "Core/CoreServices.h"
#include "CoreTestSupport.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassRefPtr.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/RttiClass.h"
#include "RttiTestSupport.h"
#include "JSON/JSONManager.h"

#include <gtest/gtest.h>

using namespace ox;

TEST(CoreServices, LastErrorAndDebugFlags)
{
    SetCoreLastError("no_packs");
    EXPECT_EQ(GetCoreLastError(), "no_packs");
    SetCoreLastError("");
    SetDebugFlags(1);
    EXPECT_TRUE(HasDebugFlags(1));
    EXPECT_FALSE(HasDebugFlags(5));
    SetDebugFlags(4);
    EXPECT_TRUE(HasDebugFlags(5));
    ClearDebugFlags(5);
    EXPECT_FALSE(HasDebugFlags(1));
}

TEST(CoreServices, RegularExpressions)
{
    using Texts = std::vector<std::string>;
    EXPECT_EQ(RegexFindAll("[0-9]+", "a12b3c456"), (Texts{"12", "3", "456"}));
    // Empty matches step one code point on: no endless loop, no split UTF-8.
    EXPECT_EQ(RegexFindAll("x*", "\xC3\xA9x"), (Texts{"", "x", ""}));
    EXPECT_EQ(RegexFindAll("\\bw", "wow w"), (Texts{"w", "w"}));
    EXPECT_TRUE(RegexMatch("b+", "abbc"));
    EXPECT_FALSE(RegexMatch("^b", "abbc"));
    EXPECT_EQ(RegexReplace("(\\w+)@(\\w+)", "me@host you@there", "$2:$1"), "host:me there:you");
    test::ScopedLogCapture log;
    EXPECT_TRUE(RegexFindAll("(", "text").empty());
    EXPECT_FALSE(RegexMatch("[", "["));
    EXPECT_EQ(RegexReplace("(", "keep", "x"), "keep");
    EXPECT_EQ(log.Entries().size(), 3u);
}

TEST(CoreServices, StreamForms)
{
    ASSERT_TRUE(test::EnsureRegistered());
    auto stream = Util::CreateMemoryStream("forms");
    auto writer = Util::CreateStreamWriter(stream, false);
    EXPECT_EQ(WriteColorValue(*writer, color{1.0f, 0.5f, 0.0f, 1.0f}), 4u);
    EXPECT_EQ(WriteColorValue(*writer, color{2.0f, -1.0f, 0.5f, 0.0f}), 4u); // clamped
    const uint32_t word = 0x80FF0000u;                                       // a 128, r 255, g 0, b 0
    writer->Write(word);
    EXPECT_EQ(WriteClassReferenceValue(*writer, TypeRefPtrBase(CRttiClass::GetStaticTypeInfo())), 4u + 10u);
    EXPECT_EQ(WriteClassReferenceValue(*writer, TypeRefPtrBase()), 4u);
    WriteStringValue(*writer, "NoSuchClass");
    const size_t typeReferences = stream->GetSize();
    TypeReference typeReference;
    EXPECT_EQ(WriteTypeReferenceValue(*writer, typeReference), 4u); // gone: an empty name
    typeReference.m_Type = CRttiClass::GetStaticTypeInfo();
    EXPECT_EQ(WriteTypeReferenceValue(*writer, typeReference), 4u + 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->GetData()) + typeReferences + 8, 10),
              "CRttiClass");
    const uint8_t* bytes = stream->GetData();
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 8)),
              (std::vector<uint8_t>{0, 127, 255, 255, 127, 0, 255, 0}));

    stream->Seek(0, STREAM_SEEK_BEGIN);
    auto reader = Util::CreateStreamReader(stream, false);
    color value;
    ReadColorValue(*reader, value);
    ReadColorValue(*reader, value);
    EXPECT_EQ(ReadColorValue(*reader, value), 4u);
    EXPECT_EQ(value, (color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    TypeRefPtrBase type;
    ReadClassReferenceValue(*reader, type);
    EXPECT_TRUE(SameIdentity(type.GetTypeGuid(), CRttiClass::GetStaticTypeInfo()->GetTypeGUID()));
    ReadClassReferenceValue(*reader, type); // an empty name leaves it
    EXPECT_FALSE(type.IsEmpty());
    ReadClassReferenceValue(*reader, type); // an unknown name empties it
    EXPECT_TRUE(type.IsEmpty());
}

TEST(CoreServices, Paths)
{
    EXPECT_EQ(MakeHotLibraryPath("libs.new/game"), "libs_hot.new/game");
    EXPECT_EQ(MakeHotLibraryPath("game.dll"), "game_hot.dll");
    EXPECT_EQ(MakeHotLibraryPath("game"), "game");
    EXPECT_EQ(Util::RemoveExtension("libs.new/game"), "libs.new/game");
    EXPECT_EQ(Util::GetFolder("c:file"), "c:");
    EXPECT_EQ(Util::GetFolder("file"), "");
    EXPECT_EQ(Util::GetFolder("a\\b/c"), "a\\b/");
    EXPECT_EQ(Util::GetFileBaseName("a/b.c.d"), "b.c");
    EXPECT_EQ(Util::GetFileName("a\\b.c"), "b.c");
    EXPECT_EQ(Util::GetExtension("a/b.c/file"), "");
}

namespace
{
class CTestUrlHandler final : public IUrlHandler
{
public:
    CTestUrlHandler(std::string name, bool consumes) : m_Name(std::move(name)), m_Consumes(consumes) {}
    std::string GetName() const override { return m_Name; }
    void Notify(const std::string&) override { ++m_Notified; }
    bool Consume(const std::string&) override
    {
        ++m_Offered;
        return m_Consumes;
    }
    std::string m_Name;
    bool m_Consumes;
    int m_Notified = 0;
    int m_Offered = 0;
};
} // namespace

TEST(CoreServices, UrlHandlers)
{
    CUrlHandlers handlers;
    test::ScopedLogCapture log;
    EXPECT_FALSE(handlers.HandleUrl("game://x"));
    EXPECT_EQ(log.Count("HandleUrl: URL was not handled."), 1u);
    auto first = std::make_shared<CTestUrlHandler>("first", true);
    auto second = std::make_shared<CTestUrlHandler>("second", true);
    handlers.Register(first);
    handlers.Register(second);
    EXPECT_TRUE(handlers.HandleUrl("game://x"));
    EXPECT_EQ(first->m_Notified, 1);
    EXPECT_EQ(second->m_Notified, 1);
    EXPECT_EQ(first->m_Offered, 1);
    EXPECT_EQ(second->m_Offered, 0);
    EXPECT_EQ(log.Count("HandleUrl: URL was consumed by \"first\"."), 1u);
    handlers.Register(first);
    handlers.Unregister(first);
    EXPECT_TRUE(handlers.HandleUrl("game://y"));
    EXPECT_EQ(first->m_Notified, 1);
    EXPECT_EQ(second->m_Offered, 1);
}

TEST(CoreServices, XmlFileCheck)
{
    test::CGameFolder folder;
    folder.Write("good.ach", "<achievements>\r\n<a name=\"x\"/>\r\n</achievements>");
    folder.Write("bad.ach", "<achievements>\r\n<a name=\"x\"/>\r\n  <b name=x/>\r\n</achievements>");
    folder.Write("open.ach", "<achievements>\n<a>\n");
    std::shared_ptr<CFileSystem> fileSystem = folder.MakeFileSystem();

    std::string error = "untouched";
    EXPECT_TRUE(IsValidXmlFile(*fileSystem, "good.ach", error));
    EXPECT_FALSE(IsValidXmlFile(*fileSystem, "missing.ach", error));
    EXPECT_EQ(error, "untouched");
    EXPECT_FALSE(IsValidXmlFile(*fileSystem, "bad.ach", error));
    EXPECT_EQ(error.rfind("Line 3, Column ", 0), 0u) << error;
    EXPECT_FALSE(IsValidXmlFile(*fileSystem, "open.ach", error));
    EXPECT_EQ(error, "Line 3, Column 1: an element is not closed");
}

TEST(CoreServices, LocalizedText)
{
    CJSONManager json({}, "ox-no-such-game.json");
    ASSERT_TRUE(json.InsertJsonData("{\"title\": \"Hello\"}"));
    std::string out;
    EXPECT_TRUE(GetLocalizedText(&json, nullptr, "json:title", out));
    EXPECT_EQ(out, "Hello");
    EXPECT_FALSE(GetLocalizedText(&json, nullptr, "json:missing", out));
    EXPECT_EQ(out, "json:missing");
    EXPECT_FALSE(GetLocalizedText(nullptr, nullptr, "json:title", out));
    EXPECT_EQ(out, "json:title");
    EXPECT_FALSE(GetLocalizedText(&json, nullptr, "MENU_PLAY", out)); // no locale system
    EXPECT_EQ(out, "MENU_PLAY");
}

TEST(CoreServices, ProcessWideFormsWithoutACore)
{
    // They reach the core, which logs its absence; the answers are those of
    // no manager and no current preset.
    test::ScopedLogCapture log;
    std::string out;
    EXPECT_FALSE(GetLocalizedText("MENU_PLAY", out));
    EXPECT_EQ(out, "MENU_PLAY");
    EXPECT_FALSE(GetLocalizedText(std::string_view("json:title"), out));
    EXPECT_EQ(out, "json:title");
    std::string error = "untouched";
    EXPECT_FALSE(IsValidXmlFile(std::string("any.ach"), error));
    EXPECT_EQ(error, "untouched");
    EXPECT_TRUE(IsPlatform(-1));
    EXPECT_FALSE(IsDesktopPlatform() || IsMobilePlatform() || IsConsolePlatform() || IsTVPlatform());
    EXPECT_EQ(log.Count("Try to get IVell before initialization"), 8u);
}
