// The XML form of reflected objects: property elements, triggers and function
// references, custom data, the text saver's dictionary and the text escaping.

#include "AllTypesObject.h"
#include "FunctionInfo/Trigger.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/GameTextSaver.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/TriggerDefImpl.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
// Fields in groups, fields with the XML flags, a trigger, functions to
// connect it to, custom data and the hooks for properties it no longer has.
class CXmlTestObject : public CRttiClass
{
    OX_RTTI_CLASS(CXmlTestObject, CRttiClass)
public:
    const std::string& GetName() const override { return m_Name; }
    void AssignName(std::string_view name) override { m_Name = name; }

    std::shared_ptr<CClassField> GetNullObject(std::string_view name, std::string_view group,
                                               bool& replaceWhole) override
    {
        const std::shared_ptr<CClassTypeInfo> type = GetStaticTypeInfo();
        if (name == "OldWidth")
            return type->FindMemberByName("", "Width");
        if (name == "OldList")
            return type->FindMemberByName("", "List");
        if (name == "OldListWhole")
        {
            replaceWhole = true;
            return type->FindMemberByName("", "List");
        }
        if (name == "Foreign")
            return CFieldTestAll::GetStaticTypeInfo()->FindMemberByName("", "Int");
        (void)group;
        return nullptr;
    }
    int LoadMissingField(std::string_view name, std::string_view group, const std::string& value) override
    {
        m_Missing.push_back(std::string(group) + "|" + std::string(name) + "=" + value);
        return 0;
    }

    bool HasCustomData(bool) const override { return m_Secret != 0; }
    bool SaveCustomData(IStreamWriter& writer) override { return writer.Write(m_Secret) == 4; }
    bool LoadCustomData(IStreamReader& reader, const SLoadContext&) override
    {
        ++m_CustomLoads;
        return reader.Read(m_Secret) == 4;
    }

    void Poke() { ++m_Pokes; }
    void Take(int value) { m_Taken.push_back(value); }

    int m_Width = 0;
    int m_SettingsWidth = 0;
    int m_Abc = 0;
    std::string m_Text;
    int m_NoAssign = 0;
    int m_NoXml = 0;
    int m_Always = 0;
    std::vector<int> m_List;
    uint32_t m_Secret = 0;
    int m_CustomLoads = 0;
    int m_Pokes = 0;
    std::vector<int> m_Taken;
    std::vector<std::string> m_Missing;

private:
    std::string m_Name;
};

// A class whose dictionary entry a test spells out.
class CXmlTestDict : public CRttiClass
{
    OX_RTTI_CLASS(CXmlTestDict, CRttiClass)
public:
    float Scale(int factor, const vec2& point) { return float(factor) * point.x; }
    void Ping() {}
    int m_Count = 0;
    float m_Speed = 0;
};

OX_RTTI_IMPLEMENT(CXmlTestObject, "CXmlTestObject", 0)
OX_RTTI_IMPLEMENT(CXmlTestDict, "CXmlTestDict", 0)

bool CXmlTestObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CXmlTestObject, m_Width, "", "Width"));
    type->AddField(OX_RTTI_FIELD(type, CXmlTestObject, m_SettingsWidth, "Settings", "Width"));
    type->AddField(OX_RTTI_FIELD(type, CXmlTestObject, m_Abc, "A.B", "C"));
    type->AddField(OX_RTTI_FIELD(type, CXmlTestObject, m_Text, "", "Text"));
    type->AddField(OX_RTTI_FIELD(type, CXmlTestObject, m_NoAssign, "", "NoAssign")
                   << FieldFlags{CFF_NO_XML_ASSIGN});
    type->AddField(OX_RTTI_FIELD(type, CXmlTestObject, m_NoXml, "", "NoXml") << FieldFlags{CFF_NO_XML});
    type->AddField(OX_RTTI_FIELD(type, CXmlTestObject, m_Always, "", "Always")
                   << FieldFlags{CFF_ALWAYS_SAVE});
    type->AddField(OX_RTTI_FIELD(type, CXmlTestObject, m_List, "", "List"));
    type->AddFunction(MakeFunctionDef("Poke", &CXmlTestObject::Poke));
    type->AddFunction(MakeFunctionDef("Take", &CXmlTestObject::Take));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPoke"));
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnValue"));
    return true;
}

bool CXmlTestDict::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CXmlTestDict, m_Speed, "Motion", "Speed"));
    type->AddField(OX_RTTI_FIELD(type, CXmlTestDict, m_Count, "", "Count"));
    type->AddFunction(MakeFunctionDef("Scale", &CXmlTestDict::Scale));
    type->AddFunction(MakeFunctionDef("Ping", &CXmlTestDict::Ping));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnTick"));
    return true;
}

namespace
{
uint32_t g_XmlObjectCounter = 0;

std::string Escaped(std::string_view text)
{
    std::string out;
    EscapeText(text, out);
    return out;
}

std::string Unescaped(std::string_view text)
{
    std::string out;
    UnescapeText(text, out);
    return out;
}

class XmlFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }

    void TearDown() override
    {
        for (const auto& object : m_Registered)
            ObjectTable::Unregister(*object);
    }

    // An object with a GUID of its own, registered in the object table.
    template <class T> std::shared_ptr<T> Create(const std::string& name = "object")
    {
        VELL_GUID guid;
        guid.m_guid.Data1 = ++g_XmlObjectCounter;
        guid.m_guid.Data2 = 0x7A11; // this file's objects
        auto object = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(guid, name));
        ObjectTable::Register(*object);
        m_Registered.push_back(object);
        return object;
    }

    static std::string ToText(const IXMLNode& node)
    {
        auto stream = Util::CreateMemoryStream();
        EXPECT_TRUE(node.SaveToStream(Util::CreateStreamWriter(stream, false)));
        return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    }

    static std::shared_ptr<IXMLNode> FromText(const std::string& text)
    {
        auto stream = Util::CreateMemoryStream(text.data(), uint32_t(text.size()), false, true, nullptr);
        auto node = CreateXMLNode();
        EXPECT_TRUE(node->LoadXMLFile(Util::CreateStreamReader(stream, false))) << text;
        return node;
    }

    // The object's "SCHEMA" element as a written document, and that document
    // read back.
    static std::string SaveText(CRttiClass& object, CGameTextSaver* saver = nullptr)
    {
        auto schema = CreateXMLNode();
        schema->SetName("SCHEMA");
        EXPECT_TRUE(object.Save(*schema, saver));
        // An element without children writes no end tag to hold its place.
        schema->AddChild()->SetName("END");
        return ToText(*schema);
    }

    static void LoadText(CRttiClass& object, const std::string& text, const SLoadContext& context = {})
    {
        EXPECT_TRUE(object.Load(*FromText(text), context));
    }

    std::vector<std::shared_ptr<CRttiClass>> m_Registered;
};

TEST_F(XmlFormTest, EveryFieldTypeRoundTripsThroughADocument)
{
    auto source = Create<CFieldTestAll>();
    FillAllTypes(*source);
    source->m_String = "a <b> & \"c\" 'd'";
    const std::string text = SaveText(*source);
    // One layer of entities: the writer does not escape again.
    EXPECT_NE(text.find("a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;"), std::string::npos) << text;
    EXPECT_EQ(text.find("&amp;lt;"), std::string::npos);

    auto target = Create<CFieldTestAll>();
    EXPECT_EQ(target->GetStateFlags() & OSF_LOADED_FROM_XML, 0u);
    LoadText(*target, text);
    for (const auto& field : CFieldTestAll::GetStaticTypeInfo()->GetFields())
        EXPECT_TRUE(field->IsValueEqual(source.get(), target.get())) << field->GetFullName();
    EXPECT_EQ(target->m_String, source->m_String);
    EXPECT_NE(target->GetStateFlags() & OSF_LOADED_FROM_XML, 0u);
}

TEST_F(XmlFormTest, DefaultsAndXmlFlags)
{
    auto source = Create<CXmlTestObject>();
    // Only the always-saved field differs from nothing.
    std::string text = SaveText(*source);
    EXPECT_NE(text.find("<PROPERTY NAME=\"Always\">0</PROPERTY>"), std::string::npos) << text;
    EXPECT_EQ(text.find("NAME=\"Width\""), std::string::npos);

    source->m_Width = 7;
    source->m_NoXml = 8;
    source->m_NoAssign = 9;
    text = SaveText(*source);
    EXPECT_NE(text.find("<PROPERTY NAME=\"Width\">7</PROPERTY>"), std::string::npos) << text;
    EXPECT_EQ(text.find("NoXml"), std::string::npos);
    // 0x400 is written but never assigned from XML.
    EXPECT_NE(text.find("<PROPERTY NAME=\"NoAssign\">9</PROPERTY>"), std::string::npos);
    auto target = Create<CXmlTestObject>();
    LoadText(*target, text);
    EXPECT_EQ(target->m_Width, 7);
    EXPECT_EQ(target->m_NoAssign, 0);
    // 0x800 keeps a field out of the file, not a value in the file out of it.
    LoadText(*target, "<SCHEMA><PROPERTY NAME=\"NoXml\">4</PROPERTY></SCHEMA>");
    EXPECT_EQ(target->m_NoXml, 4);
}

TEST_F(XmlFormTest, PropertyNamesSplitAtTheLastDot)
{
    auto object = Create<CXmlTestObject>("splitter");
    LoadText(*object, "<SCHEMA>"
                      "<PROPERTY NAME=\"Settings.Width\">1</PROPERTY>"
                      "<PROPERTY NAME=\"A.B.C\">2</PROPERTY>"
                      "<PROPERTY NAME=\"Width\">3</PROPERTY>"
                      "</SCHEMA>");
    EXPECT_EQ(object->m_SettingsWidth, 1);
    EXPECT_EQ(object->m_Abc, 2);
    EXPECT_EQ(object->m_Width, 3);

    test::ScopedLogCapture capture;
    LoadText(*object,
             "<SCHEMA><PROPERTY NAME=\"Settings.\">5</PROPERTY><PROPERTY NAME=\"\">6</PROPERTY></SCHEMA>");
    EXPECT_EQ(capture.Count("Read of property without name, object splitter"), 2u);
    EXPECT_EQ(object->m_SettingsWidth, 1);
    EXPECT_TRUE(object->m_Missing.empty());
}

TEST_F(XmlFormTest, UnknownPropertiesGoToTheHooks)
{
    auto object = Create<CXmlTestObject>();
    object->m_List = {1};
    LoadText(*object, "<SCHEMA>"
                      "<PROPERTY NAME=\"Old.OldWidth\">12</PROPERTY>"
                      "<PROPERTY NAME=\"OldList\">5</PROPERTY>"
                      "<PROPERTY NAME=\"Foreign\">13</PROPERTY>"
                      "<PROPERTY NAME=\"Gone.Thing\">a &amp; b</PROPERTY>"
                      "</SCHEMA>");
    EXPECT_EQ(object->m_Width, 12);
    EXPECT_EQ(object->m_List, (std::vector<int>{1, 5}));
    // A field of a class the object is not of is not assigned.
    EXPECT_EQ(object->m_Missing, (std::vector<std::string>{"|Foreign=13", "Gone|Thing=a & b"}));

    LoadText(*object, "<SCHEMA><PROPERTY NAME=\"OldListWhole\">7|8</PROPERTY></SCHEMA>");
    EXPECT_EQ(object->m_List, (std::vector<int>{7, 8}));
}

TEST_F(XmlFormTest, MultiValuedPropertiesPickAGroup)
{
    const std::string values = "<SCHEMA><PROPERTY NAME=\"Text\" MULTIVALUED=\"1\">"
                               "<VALUE GROUP=\"pc\">on pc</VALUE>"
                               "<VALUE>first default</VALUE>"
                               "<OTHER>ignored</OTHER>"
                               "<VALUE GROUP=\"console\">a &lt; b</VALUE>"
                               "<VALUE>last default</VALUE>"
                               "</PROPERTY></SCHEMA>";
    struct SCase
    {
        int m_Answer; // what the chooser answers; -2: no chooser
        const char* m_Expected;
    };
    const SCase cases[] = {
        {0, "on pc"}, {1, "a < b"}, {-1, "last default"}, {-2, "last default"}, {5, "last default"}};
    for (const SCase& c : cases)
    {
        std::vector<std::string> seen; // the groups point into the document
        SLoadContext context;
        if (c.m_Answer != -2)
        {
            context.m_GroupChooser = [&](const std::vector<std::string_view>& groups)
            {
                seen.assign(groups.begin(), groups.end());
                return c.m_Answer;
            };
        }
        auto object = Create<CXmlTestObject>();
        LoadText(*object, values, context);
        EXPECT_EQ(object->m_Text, c.m_Expected) << c.m_Answer;
        if (c.m_Answer != -2)
        {
            EXPECT_EQ(seen, (std::vector<std::string>{"pc", "console"}));
        }
    }

    // Without VALUE children, or without a default that a -1 falls back to,
    // the value is empty; a MULTIVALUED other than "1..." uses the text.
    auto object = Create<CXmlTestObject>();
    object->m_Text = "before";
    SLoadContext refuse;
    refuse.m_GroupChooser = [](const std::vector<std::string_view>&) { return -1; };
    LoadText(*object, "<SCHEMA><PROPERTY NAME=\"Text\" MULTIVALUED=\"1\"><X/></PROPERTY></SCHEMA>", refuse);
    EXPECT_EQ(object->m_Text, "");
    object->m_Text = "before";
    LoadText(
        *object,
        "<SCHEMA><PROPERTY NAME=\"Text\" MULTIVALUED=\"1\"><VALUE GROUP=\"pc\">x</VALUE></PROPERTY></SCHEMA>",
        refuse);
    EXPECT_EQ(object->m_Text, "");
    LoadText(*object, "<SCHEMA><PROPERTY NAME=\"Text\" MULTIVALUED=\"0\">plain</PROPERTY></SCHEMA>");
    EXPECT_EQ(object->m_Text, "plain");
}

TEST_F(XmlFormTest, TriggerConnectionsRoundTrip)
{
    auto source = Create<CXmlTestObject>();
    auto target = Create<CXmlTestObject>();
    ASSERT_TRUE(source->ConnectTriggerTo("OnPoke", target, "Poke"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnPoke", target, "Poke"));
    ASSERT_TRUE(source->ConnectUniqueTriggerTo("OnPoke", target, "Poke"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnValue", target, "Take"));
    // An empty connection is written as empty and read back as one.
    source->FindTrigger("OnValue")->AddConnection();

    CGameTextSaver saver;
    auto root = CreateXMLNode();
    root->SetName("MAP");
    ASSERT_TRUE(saver.InitTextSaver(*root));
    const std::string text = SaveText(*source, &saver);
    EXPECT_TRUE(saver.CloseTextSave());
    // Triggers in the order they were made.
    const size_t poke = text.find("<TRIGGER name=\"OnPoke\" connections=\"2\">");
    const size_t value = text.find("<TRIGGER name=\"OnValue\" connections=\"2\">");
    ASSERT_NE(poke, std::string::npos) << text;
    ASSERT_NE(value, std::string::npos);
    EXPECT_LT(poke, value);
    EXPECT_NE(text.find("<FUNCTION ID=\"0.void Poke()\" Scope=\"CXmlTestObject\" empty=\"0\" GUID=\"" +
                        GuidToString(target->GetGUID()) + "\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("<FUNCTION empty=\"1\"/>"), std::string::npos);

    // Loaded while the target is away: the declaring class named by "Scope"
    // binds the connection, which reaches the target once it is back.
    ObjectTable::Unregister(*target);
    auto loaded = Create<CXmlTestObject>();
    LoadText(*loaded, text);
    ObjectTable::Register(*target);
    ASSERT_EQ(loaded->GetTriggersCount(), 2u);
    EXPECT_EQ(loaded->GetTriggerAt(0)->GetName(), source->GetTriggerAt(0)->GetName());
    EXPECT_EQ(loaded->FindTrigger("OnPoke")->GetConnectionCount(), 2u);
    auto values = loaded->FindTrigger("OnValue");
    ASSERT_EQ(values->GetConnectionCount(), 2u);
    EXPECT_TRUE(values->GetConnection(1)->IsEmpty());
    EXPECT_EQ(loaded->FireTrigger("OnPoke"), TR_CALLED);
    EXPECT_EQ(target->m_Pokes, 2);
    EXPECT_TRUE(SameIdentity(values->GetConnection(0)->GetTarget(), target->GetGUID()));

    // Loading again replaces the connections rather than adding to them.
    LoadText(*loaded, text);
    EXPECT_EQ(loaded->FindTrigger("OnPoke")->GetConnectionCount(), 2u);
}

TEST_F(XmlFormTest, AConnectionToALiveTargetOfAnotherClassStaysEmpty)
{
    // The function's declaring class knows it, the live target's class does not.
    auto stranger = Create<CXmlTestDict>();
    auto loaded = Create<CXmlTestObject>();
    test::ScopedLogCapture capture;
    LoadText(*loaded, "<SCHEMA><TRIGGERS><TRIGGER name=\"OnPoke\" connections=\"1\">"
                      "<FUNCTION ID=\"0.void Poke()\" Scope=\"CXmlTestObject\" empty=\"0\" GUID=\"" +
                          GuidToString(stranger->GetGUID()) + "\"/></TRIGGER></TRIGGERS></SCHEMA>");
    std::shared_ptr<CTrigger> trigger = loaded->FindTrigger("OnPoke");
    ASSERT_TRUE(trigger);
    ASSERT_EQ(trigger->GetConnectionCount(), 1u);
    EXPECT_TRUE(trigger->GetConnection(0)->IsEmpty());
    EXPECT_EQ(
        capture.Count("Function Poke of class CXmlTestObject can't be called on CXmlTestDict - skipped"), 1u);
}

TEST_F(XmlFormTest, HostileTriggerElementsStayBounded)
{
    auto target = Create<CXmlTestObject>();
    const std::string guid = GuidToString(target->GetGUID());
    const std::string poke =
        "<FUNCTION ID=\"0.void Poke()\" Scope=\"CXmlTestObject\" empty=\"0\" GUID=\"" + guid + "\"/>";
    struct SCase
    {
        std::string m_Triggers;
        size_t m_Connections; // of OnPoke; 0: the object has no trigger
        size_t m_Bound;
    };
    const SCase cases[] = {
        // More connections stated than present.
        {"<TRIGGER name=\"OnPoke\" connections=\"4000000000\">" + poke + "</TRIGGER>", 1, 1},
        {"<TRIGGER name=\"OnPoke\" connections=\"-3\">" + poke + "</TRIGGER>", 0, 0},
        {"<TRIGGER name=\"OnPoke\" connections=\"lots\">" + poke + "</TRIGGER>", 0, 0},
        // Fewer: the rest is not read.
        {"<TRIGGER name=\"OnPoke\" connections=\"1\">" + poke + poke + "</TRIGGER>", 1, 1},
        // A child that is no function reference adds nothing.
        {"<TRIGGER name=\"OnPoke\" connections=\"2\"><X/>" + poke + "</TRIGGER>", 1, 1},
        // Unknown triggers are ignored.
        {"<TRIGGER name=\"OnNothing\" connections=\"1\">" + poke + "</TRIGGER>", 0, 0},
        // A function that is gone, or a signature that does not suit the
        // trigger, leaves an empty connection.
        {"<TRIGGER name=\"OnPoke\" connections=\"2\"><FUNCTION ID=\"0.void Gone()\" Scope=\"CXmlTestObject\" "
         "empty=\"0\" GUID=\"" +
             guid +
             "\"/><FUNCTION ID=\"0.void Take(0.int32)\" Scope=\"CXmlTestObject\" "
             "empty=\"0\" GUID=\"" +
             guid + "\"/></TRIGGER>",
         2, 0},
        // Older files name the function by its text signature; one that does
        // not parse leaves the connection empty.
        {"<TRIGGER name=\"OnValue\" connections=\"1\"><FUNCTION FunID=\"void CXmlTestObject::Take(int32,)\" "
         "empty=\"0\" GUID=\"" +
             guid +
             "\"/></TRIGGER>"
             "<TRIGGER name=\"OnPoke\" connections=\"2\"><FUNCTION FunID=\"void CXmlTestObject::Poke()\" "
             "empty=\"0\" GUID=\"" +
             guid + "\"/><FUNCTION FunID=\"void Poke(\" empty=\"0\" GUID=\"" + guid + "\"/></TRIGGER>",
         2, 1},
        // Another class of the same name is not looked up by script name.
        {"<TRIGGER name=\"OnPoke\" connections=\"1\"><FUNCTION ID=\"0.void Poke()\" Scope=\"NoClass\" "
         "empty=\"0\" GUID=\"1:2:3:4:5:6:7:8:9:10:11\"/></TRIGGER>",
         1, 0},
    };
    for (const SCase& c : cases)
    {
        auto object = Create<CXmlTestObject>();
        test::ScopedLogCapture quiet;
        LoadText(*object, "<SCHEMA><TRIGGERS>" + c.m_Triggers + "</TRIGGERS></SCHEMA>");
        auto trigger = object->FindTrigger("OnPoke");
        EXPECT_EQ(trigger ? trigger->GetConnectionCount() : 0u, c.m_Connections) << c.m_Triggers;
        size_t bound = 0;
        for (size_t i = 0; trigger && i < trigger->GetConnectionCount(); ++i)
            bound += !trigger->GetConnection(i)->IsEmpty();
        EXPECT_EQ(bound, c.m_Bound) << c.m_Triggers;
        EXPECT_EQ(object->GetTriggersCount() - (object->FindTrigger("OnValue") ? 1 : 0),
                  c.m_Connections ? 1u : 0u)
            << c.m_Triggers;
    }
}

TEST_F(XmlFormTest, CustomDataIsHexText)
{
    auto source = Create<CXmlTestObject>();
    source->m_Secret = 0xDEADBEEF;
    const std::string text = SaveText(*source);
    EXPECT_NE(text.find("<CUSTOMDATA>xefbeadde</CUSTOMDATA>"), std::string::npos) << text;
    auto target = Create<CXmlTestObject>();
    LoadText(*target, text);
    EXPECT_EQ(target->m_Secret, 0xDEADBEEFu);

    struct SCase
    {
        const char* m_Text;
        int m_Loads;
        uint32_t m_Secret;
    };
    const SCase cases[] = {
        {"X0102A0Ff", 1, 0xFFA00201u},
        {"0102a0ff", 0, 0},  // no leading x: ignored
        {"x0102a0f", 0, 0},  // odd digit count
        {"x0102g0ff", 0, 0}, // not a digit
        {"x", 1, 0},         // no bytes: the class reads none
    };
    for (const SCase& c : cases)
    {
        auto object = Create<CXmlTestObject>();
        test::ScopedLogCapture quiet;
        LoadText(*object, std::string("<SCHEMA><CUSTOMDATA>") + c.m_Text + "</CUSTOMDATA></SCHEMA>");
        EXPECT_EQ(object->m_CustomLoads, c.m_Loads) << c.m_Text;
        EXPECT_EQ(object->m_Secret, c.m_Secret) << c.m_Text;
    }
}

TEST_F(XmlFormTest, TextSaverWritesTheDictionary)
{
    CGameTextSaver saver;
    EXPECT_FALSE(saver.CloseTextSave());
    auto root = CreateXMLNode();
    root->SetName("MAP");
    ASSERT_TRUE(saver.InitTextSaver(*root));
    EXPECT_FALSE(saver.InitTextSaver(*root));

    auto object = Create<CXmlTestDict>();
    object->m_Count = 3;
    object->m_Speed = 1.5f;
    auto node = root->AddChild();
    node->SetName("OBJECT");
    saver.SaveTypeInfo(*node, *CXmlTestDict::GetStaticTypeInfo());
    saver.SaveGUID(*node, object->GetGUID());
    auto schema = node->AddChild();
    schema->SetName("SCHEMA");
    ASSERT_TRUE(object->Save(*schema, &saver));
    const std::shared_ptr<CClassTypeInfo> type = CXmlTestDict::GetStaticTypeInfo();
    auto scratch = CreateXMLNode();
    saver.SaveTriggerDef(*scratch, *type->FindTriggerDef("OnTick"));
    saver.SaveFunctionDef(*scratch, *type->FindFunction("Scale"));
    saver.SaveFunctionDef(*scratch, *type->FindFunction("Scale")); // entered once
    ASSERT_TRUE(saver.CloseTextSave());
    EXPECT_FALSE(saver.CloseTextSave());

    auto guid = [](const GUID& g)
    {
        VELL_GUID full;
        full.m_guid = g;
        return GuidToString(full);
    };
    const std::string dictionary = "<MAP MAJOR_VERSION=\"1\" MINOR_VERSION=\"0\">\n"
                                   "\t<METADATA>\n"
                                   "\t\t<RTTI_DICTIONARY>\n"
                                   "\t\t\t<TYPE NAME=\"CXmlTestDict\" GUID=\"" +
                                   guid(type->GetTypeGUID()) +
                                   "\">\n"
                                   "\t\t\t\t<FIELD NAME=\"Count\" TYPE=\"int32\" GUID=\"" +
                                   guid(type->FindMemberByName("", "Count")->GetGUID()) +
                                   "\"/>\n"
                                   "\t\t\t\t<FIELD NAME=\"Motion.Speed\" TYPE=\"float\" GUID=\"" +
                                   guid(type->FindMemberByName("Motion", "Speed")->GetGUID()) +
                                   "\"/>\n"
                                   "\t\t\t\t<TRIGGER NAME=\"OnTick\" GUID=\"" +
                                   guid(type->FindTriggerDef("OnTick")->GetGUID()) +
                                   "\"/>\n"
                                   "\t\t\t\t<FUNCTION NAME=\"0.float Scale(0.int32,6.vec2)\" GUID=\"" +
                                   guid(type->FindFunction("Scale")->GetGUID()) +
                                   "\">\n"
                                   "\t\t\t\t\t<RETURN TYPE=\"0.float\"/>\n"
                                   "\t\t\t\t\t<ARG TYPE=\"0.int32\"/>\n"
                                   "\t\t\t\t\t<ARG TYPE=\"6.vec2\"/>\n"
                                   "\t\t\t\t</FUNCTION>\n"
                                   "\t\t\t</TYPE>\n"
                                   "\t\t\t<TYPE NAME=\"float\" GUID=\"" +
                                   guid(GetTypeInfo<float>()->GetTypeGUID()) +
                                   "\"/>\n"
                                   "\t\t\t<TYPE NAME=\"int32\" GUID=\"" +
                                   guid(GetTypeInfo<int>()->GetTypeGUID()) +
                                   "\"/>\n"
                                   "\t\t\t<TYPE NAME=\"vec2\" GUID=\"" +
                                   guid(GetTypeInfo<vec2>()->GetTypeGUID()) +
                                   "\"/>\n"
                                   "\t\t</RTTI_DICTIONARY>\n"
                                   "\t</METADATA>\n";
    const std::string text = ToText(*root);
    EXPECT_EQ(text.substr(0, dictionary.size()), dictionary) << text;
    EXPECT_NE(
        text.find("<OBJECT CLASSNAME=\"CXmlTestDict\" GUID=\"" + GuidToString(object->GetGUID()) + "\">"),
        std::string::npos);

    // The saver starts over after closing.
    auto again = CreateXMLNode();
    again->SetName("MAP");
    EXPECT_TRUE(saver.InitTextSaver(*again));
    EXPECT_TRUE(saver.CloseTextSave());
}

TEST_F(XmlFormTest, EscapingIsOneLayerOfFiveEntities)
{
    EXPECT_EQ(Escaped("<a & 'b' \"c\">"), "&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;");
    const std::pair<const char*, const char*> unescapes[] = {
        {"&quot;&apos;&amp;&lt;&gt;", "\"'&<>"},
        {"&amp;lt;", "&lt;"}, // one layer only
        {"&lt", "&lt"},       // cut at the end of the text
        {"a&", "a&"},
        {"&ltx", "&ltx"}, // no ';': the byte after is kept
        {"&lt;x", "<x"},
        {"&ampamp;", "&ampamp;"},
        {"&foo; & &#60;", "&foo; & &#60;"},
        {"", ""},
    };
    for (const auto& [in, out] : unescapes)
        EXPECT_EQ(Unescaped(in), out) << in;

    std::string every;
    for (int c = 1; c < 256; ++c)
        every += char(c);
    every += "&lt;&amp";
    EXPECT_EQ(Unescaped(Escaped(every)), every);
}
} // namespace
} // namespace ox
