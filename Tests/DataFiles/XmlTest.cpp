#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "XMLParser/XMLFactories.h"
#include "XMLParser/XMLNodeEx.h"
#include "XMLParser/XMLSaxElement.h"
#include "XMLParser/XMLSaxParser.h"
#include "XMLParser/XMLSaxReader.h"
#include "XMLParser/XMLText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using ox::EXMLSaxElementType;

std::shared_ptr<ox::IStreamReader> ReaderOf(const std::string& text, const char* name = "test.xml")
{
    auto stream =
        ox::Util::CreateMemoryStream(text.data(), static_cast<uint32_t>(text.size()), false, true, name);
    return ox::Util::CreateStreamReader(stream, false);
}

// Every event of a document in a compact form: "S:name{a=1,b=2}", "E:name",
// "T:text", joined by spaces; "!" marks an error.
std::string Events(const std::string& document)
{
    ox::CXMLSaxParser parser;
    if (!parser.Open(ReaderOf(document)))
        return "open failed";
    std::string out;
    ox::SXMLSaxElement element;
    while (parser.NextElement(element))
    {
        if (!out.empty())
            out += ' ';
        switch (element.Type)
        {
        case EXMLSaxElementType::ElementStart:
            out += std::string("S:") + element.Name;
            if (!element.Attributes.IsEmpty())
            {
                out += '{';
                for (const ox::SXMLAttribute& attribute : element.Attributes)
                {
                    if (&attribute != element.Attributes.begin())
                        out += ',';
                    out += std::string(attribute.Name) + "=" + attribute.Value;
                }
                out += '}';
            }
            break;
        case EXMLSaxElementType::ElementEnd:
            out += std::string("E:") + element.Name;
            break;
        case EXMLSaxElementType::Text:
            out += std::string("T:") + element.Text;
            break;
        case EXMLSaxElementType::None:
            out += "?";
            break;
        }
    }
    if (parser.HasError())
        out += " !";
    return out;
}

std::string Save(const ox::IXMLNode& node)
{
    auto stream = ox::Util::CreateMemoryStream("out.xml");
    auto writer = ox::Util::CreateStreamWriter(stream, false);
    EXPECT_TRUE(node.SaveToStream(writer));
    const uint8_t* data = stream->GetData();
    return data ? std::string(reinterpret_cast<const char*>(data), stream->GetSize()) : std::string();
}

std::shared_ptr<ox::CXMLNodeEx> Load(const std::string& document, bool expectSuccess = true)
{
    auto node = ox::CXMLNodeEx::Create();
    EXPECT_EQ(node->LoadXMLFile(ReaderOf(document)), expectSuccess) << document;
    return node;
}
} // namespace

// --- SAX parser ------------------------------------------------------------------

TEST(XmlSax, EventsOfWellFormedDocuments)
{
    struct Case
    {
        const char* document;
        const char* events;
    };
    const Case cases[] = {
        {"<a x='1' y=\"2\"/>", "S:a{x=1,y=2} E:a"},
        // A Text event closes its element: no ElementEnd for "a".
        {"<r><a>hi</a><b/></r>", "S:r S:a T:hi S:b E:b E:r"},
        {"<a>  padded  </a>", "S:a T:  padded  "},
        {"<a> \n\t </a>", "S:a E:a"},
        // The "<" after a text is consumed, so the child is never reported.
        {"<r><a>text<b/></a></r>", "S:r S:a T:text E:a E:r"},
        {"<a v=\"&amp;\">&lt;</a>", "S:a{v=&amp;} T:&lt;"},
        {"<?xml version=\"1.0\"?><!DOCTYPE x --><!-- c ---><!----><![CDATA[data]><a/>", "S:a E:a"},
        // A repeated name keeps its first position and takes the later value.
        {"<a x=\"1\" y=\"2\" x=\"3\"/>", "S:a{x=3,y=2} E:a"},
        {"<a v='say \"hi\" <b>\nbye'/>", "S:a{v=say \"hi\" <b>\nbye} E:a"},
        {"<a\n\tx\n=\n\"1\"\n/>", "S:a{x=1} E:a"},
        {"\xEF\xBB\xBFtext before <\xC3\xA4 \xC3\xB6='\xC3\xBC'/> after",
         "S:\xC3\xA4{\xC3\xB6=\xC3\xBC} E:\xC3\xA4"},
        {"<a b=\"\"></a>", "S:a{b=} E:a"},
        // A document that stops inside a text keeps the whole text.
        {"<a>text", "S:a T:text"},
        {"<a>", "S:a"},
        {"<?xml version=\"1.0\"?>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Events(c.document), c.events) << c.document;
}

TEST(XmlSax, LongAttributeListsKeepFirstPositions)
{
    // Past a handful of attributes the parser indexes their names.
    std::string document = "<a";
    std::string expected = "S:a{";
    for (int i = 0; i < 40; ++i)
    {
        const std::string name = "n" + std::to_string(i);
        document += " " + name + "='" + std::to_string(i) + "'";
        expected += (i ? "," : "") + name + "=" + (i == 3 || i == 30 ? "x" : std::to_string(i));
    }
    document += " n3='x' n30='x'/><b c='1' c='2'/>";
    expected += "} E:a S:b{c=2} E:b";
    EXPECT_EQ(Events(document), expected);
}

TEST(XmlSax, MalformedDocumentsReportTheErrorAndTheLine)
{
    struct Case
    {
        const char* document;
        const char* message;
        const char* summary;
    };
    const Case cases[] = {
        {"<a x=1/>", "Bad XML: parameter 'x' doesn't have apostrof in value",
         "Error in 'test.xml' XML file around the 'a' element at 1 line"},
        {"<a x \"1\"/>", "Bad XML: parameter 'x' doesn't have '=' after it's name",
         "Error in 'test.xml' XML file around the 'a' element at 1 line"},
        {"<a/>\n<!-- open", "Bad XML: couldn't find end of comment section",
         "Error in 'test.xml' XML file around the '' element at 2 line"},
        {"<![CDATA[ open", "Bad XML: couldn't find end of DATA section",
         "Error in 'test.xml' XML file around the '' element at 1 line"},
        {"<a x=\"1", "Bad XML: the document ends inside a tag",
         "Error in 'test.xml' XML file around the 'a' element at 1 line"},
        {"<a></a", "Bad XML: the document ends inside a tag",
         "Error in 'test.xml' XML file around the 'a' element at 1 line"},
        {"<a", "Bad XML: the document ends inside a tag",
         "Error in 'test.xml' XML file around the 'a' element at 1 line"},
        // Line feeds that end a name are cut out of the buffer and still count.
        {"<r\n>\n<a\nx=1/>", "Bad XML: parameter 'x' doesn't have apostrof in value",
         "Error in 'test.xml' XML file around the 'a' element at 4 line"},
    };
    for (const Case& c : cases)
    {
        ox::test::ScopedLogCapture log;
        const std::string events = Events(c.document);
        EXPECT_EQ(events.substr(events.size() - 1), "!") << c.document;
        EXPECT_EQ(log.Count(c.message), 1u) << c.document;
        EXPECT_EQ(log.Count(c.summary), 1u) << c.document;
    }
}

TEST(XmlSax, StopsForGoodAfterAnError)
{
    ox::CXMLSaxParser parser;
    ASSERT_TRUE(parser.Open(ReaderOf("<a x=1/><b/>")));
    ox::SXMLSaxElement element;
    EXPECT_FALSE(parser.NextElement(element));
    EXPECT_TRUE(parser.HasError());
    EXPECT_FALSE(parser.NextElement(element));
    EXPECT_EQ(element.Type, EXMLSaxElementType::None);

    // A new Open starts over.
    ASSERT_TRUE(parser.Open(ReaderOf("<b/>")));
    EXPECT_FALSE(parser.HasError());
    EXPECT_TRUE(parser.NextElement(element));
    EXPECT_STREQ(element.Name, "b");
}

TEST(XmlSax, OpenReadsTheRestOrTheGivenSize)
{
    ox::test::ScopedLogCapture log;
    ox::CXMLSaxParser parser;
    EXPECT_FALSE(parser.Open(nullptr));
    EXPECT_FALSE(parser.Open(ReaderOf("")));
    EXPECT_TRUE(parser.HasError());
    EXPECT_TRUE(log.Entries().empty());

    // From the stream's position on, and only the given size.
    auto reader = ReaderOf("junk<a/><b/>");
    reader->Skip(4);
    ASSERT_TRUE(parser.Open(reader, 4));
    ox::SXMLSaxElement element;
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_STREQ(element.Name, "a");
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_FALSE(parser.NextElement(element));
    EXPECT_FALSE(parser.HasError());
    EXPECT_EQ(parser.GetStreamName(), "test.xml");

    // More than the stream holds.
    EXPECT_FALSE(parser.Open(ReaderOf("<a/>"), 10));
    EXPECT_EQ(log.Count("Size of read buffer not match. Stream read 4 bytes, should be 10"), 1u);
    EXPECT_EQ(log.Count("ASSERTION FAILED: s == size"), 1u);
}

TEST(XmlSax, AttributeListGrowsToTheHeapAndErasesByMovingTheLast)
{
    ox::CXMLAttributes attributes;
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(attributes.Add(names[i], "v"));
    EXPECT_EQ(attributes.GetCapacity(), 5u);
    EXPECT_TRUE(attributes.Add(names[5], "v"));
    EXPECT_EQ(attributes.GetCapacity(), 10u);
    EXPECT_EQ(attributes.GetCount(), 6u);
    EXPECT_FALSE(attributes.Add("c", "w"));
    EXPECT_STREQ(attributes.Find("c")->Value, "w");
    // Whole names only.
    EXPECT_EQ(attributes.Find("cc"), attributes.end());
    EXPECT_EQ(attributes.Find(""), attributes.end());

    attributes.Erase(attributes.Find("a"));
    EXPECT_STREQ(attributes.begin()->Name, "f");
    EXPECT_EQ(attributes.GetCount(), 5u);

    ox::test::ScopedLogCapture log;
    attributes.Erase(attributes.end());
    EXPECT_EQ(attributes.GetCount(), 5u);
    EXPECT_EQ(log.Entries().size(), 1u);

    attributes.Clear();
    EXPECT_EQ(attributes.GetCapacity(), 5u);
    EXPECT_TRUE(attributes.IsEmpty());
}

// --- Cursor ------------------------------------------------------------------------

TEST(XmlSaxReader, FindSkipsWholeElements)
{
    ox::CXMLSaxReader reader;
    EXPECT_TRUE(reader.IsEnded());
    ASSERT_TRUE(reader.Attach(ox::CreateXMLSaxParser(ReaderOf(
        "<root><skip><x>t</x><skip><y/></skip></skip><item id='1'>one</item><item id='2'/></root>"))));
    EXPECT_TRUE(reader.Is(EXMLSaxElementType::ElementStart, "root", true));
    // The nested "skip" of the same name is passed over with its parent.
    ASSERT_TRUE(reader.Find(EXMLSaxElementType::ElementStart, "item", false));
    EXPECT_STREQ(reader.GetCurrent().Attributes.Find("id")->Value, "1");
    EXPECT_FALSE(reader.Is(EXMLSaxElementType::ElementStart, "ite", false));
    EXPECT_TRUE(reader.Is(EXMLSaxElementType::ElementStart, "", true));
    EXPECT_TRUE(reader.Is(EXMLSaxElementType::Text, "", false));
    EXPECT_FALSE(reader.Is(EXMLSaxElementType::Text, "one", false));
    ASSERT_TRUE(reader.Skip());
    EXPECT_STREQ(reader.GetCurrent().Attributes.Find("id")->Value, "2");
    ASSERT_TRUE(reader.Skip());
    // Matching the last event and advancing leaves the cursor ended: false.
    EXPECT_FALSE(reader.Is(EXMLSaxElementType::ElementEnd, "root", true));
    EXPECT_TRUE(reader.IsEnded());
    EXPECT_EQ(reader.GetCurrent().Type, EXMLSaxElementType::None);
    EXPECT_FALSE(reader.Skip());
    EXPECT_FALSE(reader.Find(EXMLSaxElementType::ElementStart, "item", false));
}

TEST(XmlSaxReader, SkipsDeepNestingWithoutRecursion)
{
    const int depth = 200000;
    std::string document;
    for (int i = 0; i < depth; ++i)
        document += "<a>";
    for (int i = 0; i < depth; ++i)
        document += "</a>";
    document += "<end/>";
    ox::CXMLSaxReader reader;
    ASSERT_TRUE(reader.Attach(ox::CreateXMLSaxParser(ReaderOf(document))));
    ASSERT_TRUE(reader.Skip());
    EXPECT_TRUE(reader.Is(EXMLSaxElementType::ElementStart, "end", false));
}

// --- Node tree ------------------------------------------------------------------------

TEST(XmlNode, RoundTripsWithTabIndentation)
{
    const std::string document = "<options version=\"2\">\n"
                                 "\t<option name=\"a\">text</option>\n"
                                 "\t<group>\n"
                                 "\t\t<option name=\"b\" empty=\"\"/>\n"
                                 "\t</group>\n"
                                 "</options>\n";
    auto root = Load(document);
    EXPECT_STREQ(root->GetName(), "options");
    ASSERT_EQ(root->GetChildCount(), 2u);
    EXPECT_STREQ(root->GetChild(0)->GetText(), "text");
    EXPECT_STREQ(root->GetChild(0)->GetAttribute("name"), "a");
    EXPECT_EQ(Save(*root), document);
}

TEST(XmlNode, LoadAnswers)
{
    struct Case
    {
        std::string document;
        bool loads;
    };
    const Case cases[] = {
        {"<a>only text</a>", false},
        {"<?xml version=\"1.0\"?>", true},
        {"</a>", false},
        {"<a x=1/>", false},
        // Mixed content: the child's end tag closes the parent early.
        {"<r><a>text<b/></a></r>", false},
        // Elements left open at the end of the document.
        {"<r><a/>", false},
        {"<r><a>text", false},
    };
    for (const Case& c : cases)
    {
        ox::test::ScopedLogCapture log;
        Load(c.document, c.loads);
        EXPECT_EQ(log.Entries().empty(), c.loads) << c.document;
    }
}

TEST(XmlNode, NestingIsCapped)
{
    std::string within;
    std::string beyond;
    for (uint32_t i = 0; i < ox::CXMLNodeEx::MaxLoadDepth; ++i)
        within += "<a>";
    beyond = within + "<a>";
    for (uint32_t i = 0; i < ox::CXMLNodeEx::MaxLoadDepth; ++i)
        within += "</a>";
    Load(within, true);

    ox::test::ScopedLogCapture log;
    Load(beyond, false);
    EXPECT_EQ(log.Count("XML file 'test.xml' nests elements deeper than 512 levels at the 'a' element"), 1u);
}

TEST(XmlNode, SecondTopLevelElementBecomesTheLastChild)
{
    auto root = Load("<a><x/></a><b k='v'/>");
    ASSERT_EQ(root->GetChildCount(), 2u);
    EXPECT_TRUE(root->GetChild(1)->IsName("b"));
    EXPECT_STREQ(root->GetChild(1)->GetAttribute("k"), "v");
}

TEST(XmlNode, EmptyNodeAndLookups)
{
    auto node = ox::CXMLNodeEx::Create();
    EXPECT_STREQ(node->GetText(), "");
    EXPECT_STREQ(node->GetName(), "");
    EXPECT_TRUE(node->IsTextEmpty());
    EXPECT_TRUE(node->IsName(""));
    EXPECT_FALSE(node->IsName("a"));
    EXPECT_EQ(node->GetChild(0), nullptr);
    ox::test::ScopedLogCapture log;
    EXPECT_EQ(node->GetChildAt(0), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    node->RemoveChild(3);

    auto root = Load("<r name='x' names='y'><c/><d/><c id='2'/></r>");
    EXPECT_STREQ(root->GetAttribute("name"), "x");
    EXPECT_STREQ(root->GetAttribute("nam"), "");
    EXPECT_FALSE(root->HasAttribute("nam"));
    EXPECT_FALSE(root->IsName("R"));
    EXPECT_STREQ(root->FindChild("c", 1)->GetAttribute("id"), "2");
    EXPECT_EQ(root->FindChild("c", 2), nullptr);
    EXPECT_EQ(root->FindChild("", 0), nullptr);
}

TEST(XmlNode, SettersOnLoadedAndNewNodes)
{
    auto root = Load("<r a='1' b='2' c='3'>\n\t<child/>\n</r>");
    root->RemoveAttribute("a");
    root->SetAttribute("b", "two");
    root->SetAttribute("d", "");
    root->SetAttribute("", "ignored");
    root->GetChild(0)->SetText("t");
    auto unnamed = root->AddChild();
    unnamed->SetText("not written");
    EXPECT_EQ(Save(*root), "<r c=\"3\" b=\"two\" d=\"\">\n\t<child>t</child>\n</r>\n");

    root->GetChild(0)->SetText("");
    root->RemoveChild(1);
    root->SetName("r extra=\"1\"");
    EXPECT_EQ(Save(*root), "<r extra=\"1\" c=\"3\" b=\"two\" d=\"\">\n\t<child/>\n</r>\n");

    // Owned and loaded texts mixed, replaced and released.
    root->SetAttribute("c", "again");
    root->SetAttribute("c", "and again");
    root->RemoveAttribute("b");
    EXPECT_STREQ(root->GetAttribute("c"), "and again");
}

TEST(XmlNode, IndentationStopsBeyondDepthTen)
{
    auto root = ox::CXMLNodeEx::Create();
    root->SetName("n0");
    std::shared_ptr<ox::IXMLNode> node = root;
    for (int depth = 1; depth <= 12; ++depth)
    {
        node = node->AddChild();
        node->SetName("n" + std::to_string(depth));
    }
    const std::string saved = Save(*root);
    EXPECT_NE(saved.find("\n\t\t\t\t\t\t\t\t\t\t<n10>"), std::string::npos);
    EXPECT_NE(saved.find("\n<n11>\n<n12/>\n</n11>\n"), std::string::npos);
    // The file loads back to the same text.
    EXPECT_EQ(Save(*Load(saved)), saved);
}

TEST(XmlNode, WritesRawAndCallersEncodeUserText)
{
    auto node = ox::CXMLNodeEx::Create();
    node->SetName("entry");
    node->SetAttribute("raw", "a&amp;b");
    node->SetText("<b>bold</b>");
    EXPECT_EQ(Save(*node), "<entry raw=\"a&amp;b\"><b>bold</b></entry>\n");

    const std::string texts[] = {"say \"hi\" & 'bye' <now>", "line\nbreak\ttab",
                                 "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC", "   ", "&#32; &unknown; & ;"};
    for (const std::string& text : texts)
    {
        auto out = ox::CXMLNodeEx::Create();
        out->SetName("r");
        auto entry = out->AddChild();
        entry->SetName("e");
        entry->SetAttribute("v", ox::XMLEncodeText(text));
        entry->SetText(ox::XMLEncodeText(text));
        auto in = Load(Save(*out))->GetChild(0);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(ox::XMLDecodeText(in->GetAttribute("v")), text);
        EXPECT_EQ(ox::XMLDecodeText(in->GetText()), text);
    }
    EXPECT_EQ(ox::XMLDecodeText("&#0; &#xD800; &#x110000; &#12345678; &amp"),
              "&#0; &#xD800; &#x110000; &#12345678; &amp");
}

TEST(XmlNode, LoadedNodesKeepTheDocumentAlive)
{
    std::shared_ptr<ox::IXMLNode> child;
    {
        auto root = Load("<r><c k='v'>text</c></r>");
        child = root->GetChild(0);
    }
    EXPECT_STREQ(child->GetText(), "text");
    EXPECT_STREQ(child->GetAttribute("k"), "v");

    // Loading again replaces everything.
    auto node = Load("<a><b/></a>");
    EXPECT_TRUE(node->LoadXMLFile(ReaderOf("<z/>")));
    EXPECT_TRUE(node->IsName("z"));
    EXPECT_EQ(node->GetChildCount(), 0u);
}

TEST(XmlNode, SaveNeedsAWriter)
{
    ox::test::ScopedLogCapture log;
    auto node = ox::CXMLNodeEx::Create();
    node->SetName("a");
    EXPECT_FALSE(node->SaveToStream(nullptr));
    EXPECT_EQ(log.Count("Empty write stream pointer!"), 1u);
}

TEST(XmlNode, Factories)
{
    EXPECT_EQ(ox::CreateXMLSaxParser(ReaderOf("")), nullptr);
    EXPECT_NE(ox::CreateXMLSaxParser(ReaderOf("<a/>")), nullptr);
    EXPECT_EQ(ox::LoadXMLNode(ReaderOf("<a>text</a>")), nullptr);
    auto node = ox::LoadXMLNode(ReaderOf("<a/>"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsName("a"));
    EXPECT_TRUE(ox::CreateXMLNode()->IsName(""));
}
