// Script classes: fields of every value type laid out in the script data
// block, functions, event implementations, component events and declared
// events, the set-up errors, and the registration and replacement of classes.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/MemberIdentity.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptClassDesc.h"
#include "RTTI/ScriptClassTypeInfo.h"
#include "RTTI/ScriptEventDefImpl.h"
#include "RTTI/ScriptFields.h"
#include "RTTI/ScriptFunctionDef.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"
#include "Utilities/MathTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ox
{
namespace
{
CScriptEventDefSpawner* s_ScrTestBaseEvents = nullptr;
CScriptEventDefSpawnerImpl<void(int)> s_ScrTestPoke(&s_ScrTestBaseEvents, "Poke", "Poke");
CScriptEventDefSpawnerImpl<void()> s_ScrTestWake(&s_ScrTestBaseEvents, "Wake", "Wake");
CScriptEventDefSpawner* s_ScrTestPartEvents = nullptr;
CScriptEventDefSpawnerImpl<void()> s_ScrTestPartPing(&s_ScrTestPartEvents, "Ping", "Ping");
} // namespace

// The native base of the script classes below, with two script events.
class CScrTestBase : public CRttiClass
{
    OX_RTTI_CLASS(CScrTestBase, CRttiClass)
public:
    int m_Native = 7;
    char m_Odd = 1; // leaves the native part at a size that is not a multiple of 8
};
OX_RTTI_IMPLEMENT_EX(CScrTestBase, "CScrTestBase", 0, &s_ScrTestBaseEvents)
bool CScrTestBase::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CScrTestBase, m_Native, "", "Native"));
    return true;
}

// A native class that may not be instantiated itself.
class CScrTestAbstract : public CScrTestBase
{
    OX_RTTI_CLASS(CScrTestAbstract, CScrTestBase)
};
OX_RTTI_IMPLEMENT(CScrTestAbstract, "CScrTestAbstract", CF_NO_INSTANCES)
bool CScrTestAbstract::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

class CScrTestSealed : public CRttiClass
{
    OX_RTTI_CLASS(CScrTestSealed, CRttiClass)
};
OX_RTTI_IMPLEMENT(CScrTestSealed, "CScrTestSealed", CF_NOT_SCRIPTABLE)
bool CScrTestSealed::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// This binary has no hierarchy module: the stand-in takes the name of the
// component class that default components must derive from.
class CScrTestPart : public CRttiClass
{
    OX_RTTI_CLASS(CScrTestPart, CRttiClass)
};
OX_RTTI_IMPLEMENT_EX(CScrTestPart, "CComponent", 0, &s_ScrTestPartEvents)
bool CScrTestPart::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
int g_GuidCounter = 0;

GUID NewGuid()
{
    GUID guid;
    guid.Data1 = 0x5C000000u + static_cast<uint32_t>(++g_GuidCounter);
    return guid;
}

SScriptFieldDecl Field(const std::string& name, const std::string& type, const std::string& defaultValue = "",
                       uint32_t declFlags = 0)
{
    SScriptFieldDecl field;
    field.m_GUID = NewGuid();
    field.m_Name = name;
    field.m_TypeName = type;
    field.m_DefaultValue = defaultValue;
    field.m_DeclFlags = declFlags;
    return field;
}

std::unique_ptr<SScriptClassDesc> Decl(const std::string& name, const std::string& super = "CScrTestBase")
{
    auto declaration = std::make_unique<SScriptClassDesc>();
    declaration->m_GUID = NewGuid();
    declaration->m_Name = name;
    declaration->m_SuperName = super;
    return declaration;
}

bool Register(std::vector<std::unique_ptr<SScriptClassDesc>> declarations)
{
    return CRTTISystem::Get()->_RegisterScriptClasses(std::move(declarations));
}

bool Register(std::unique_ptr<SScriptClassDesc> declaration)
{
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(std::move(declaration));
    return Register(std::move(list));
}

std::shared_ptr<CScriptClassTypeInfo> Script(const std::string& name)
{
    return std::dynamic_pointer_cast<CScriptClassTypeInfo>(FindClassByName(name, false));
}

bool Logged(test::ScopedLogCapture& log, const std::string& part)
{
    const std::vector<test::LogEntry> entries = log.Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const test::LogEntry& e) { return e.message.find(part) != std::string::npos; });
}

class ScriptClassTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }
};
} // namespace

// ---- Fields and layout -----------------------------------------------------------------

TEST_F(ScriptClassTest, FieldsOfEveryValueTypeLieAlignedAfterTheNativePartAndTakeTheirDefaults)
{
    struct SCase
    {
        const char* type;
        const char* value; // set and read back
        size_t size;
        size_t alignment;
    };
    const SCase cases[] = {
        {"bool", "1", sizeof(bool), alignof(bool)},
        {"byte", "200", 1, 1},
        {"char", "65", 1, 1},
        {"int16", "-3", sizeof(short), alignof(short)},
        {"uint16", "60000", sizeof(unsigned short), alignof(unsigned short)},
        {"int32", "-123456", sizeof(int), alignof(int)},
        {"uint32", "4000000000", sizeof(unsigned int), alignof(unsigned int)},
        {"float", "2.5", sizeof(float), alignof(float)},
        {"double", "0.125", sizeof(double), alignof(double)},
        {"string", "hello", sizeof(std::string), alignof(std::string)},
        {"VELL_GUID", "1:2:3:4:5:6:7:8:9:10:11", sizeof(VELL_GUID), alignof(VELL_GUID)},
        {"vec2", "1:2", sizeof(vec2), alignof(vec2)},
        {"vec3", "1:2:3", sizeof(vec3), alignof(vec3)},
        {"color", "0.5:0.25:1:1", sizeof(color), alignof(color)},
        {"quaternion", "0:0:0:1", sizeof(quaternion), alignof(quaternion)},
        {"int64", "-9000000000", sizeof(int64_t), alignof(int64_t)},
        {"uint64", "9000000000", sizeof(uint64_t), alignof(uint64_t)},
        {"matrix3", "1:0:0:0:1:0:0:0:1", sizeof(matrix3), alignof(matrix3)},
        {"matrix4", "1:0:0:0:0:1:0:0:0:0:1:0:0:0:0:1", sizeof(matrix4), alignof(matrix4)},
        {"vec2i", "3:4", sizeof(vec2i), alignof(vec2i)},
    };
    auto declaration = Decl("SctEveryType");
    for (const SCase& c : cases)
        declaration->m_Fields.push_back(Field(std::string("f_") + c.type, c.type, c.value));
    declaration->m_Fields.push_back(Field("Numbers", "int32", "", SFD_VECTOR));
    declaration->m_Fields.push_back(Field("Texts", "string", "", SFD_VECTOR));
    declaration->m_Fields.push_back(Field("Target", "CScrTestBase"));
    declaration->m_Fields.push_back(Field("Targets", "CScrTestBase", "", SFD_VECTOR));
    ASSERT_TRUE(Register(std::move(declaration)));

    auto type = Script("SctEveryType");
    ASSERT_TRUE(type);
    ASSERT_TRUE(type->IsInitialized());
    const size_t native = sizeof(CScrTestBase);
    EXPECT_GE(type->GetScriptDataOffset(), native);
    EXPECT_EQ(type->GetAlignment() % alignof(CScrTestBase), 0u);
    EXPECT_EQ(type->GetSize() % type->GetAlignment(), 0u);

    // Every slot is aligned for its type, inside the class and apart from
    // the others.
    std::vector<std::pair<size_t, size_t>> slots;
    for (const auto& entry : type->GetScriptFields())
    {
        const size_t offset = entry.m_Field->GetOffset();
        EXPECT_EQ(offset % entry.m_Alignment, 0u) << entry.m_Field->GetName();
        EXPECT_EQ(type->GetAlignment() % entry.m_Alignment, 0u) << entry.m_Field->GetName();
        EXPECT_LE(offset + entry.m_Size, type->GetSize()) << entry.m_Field->GetName();
        EXPECT_GE(offset, native);
        slots.emplace_back(offset, offset + entry.m_Size);
        EXPECT_TRUE(entry.m_Field->IsScriptField());
        EXPECT_EQ(entry.m_Field->GetStorageKind(), FS_SCRIPT);
    }
    std::sort(slots.begin(), slots.end());
    for (size_t i = 1; i < slots.size(); ++i)
        EXPECT_LE(slots[i - 1].second, slots[i].first);

    for (const SCase& c : cases)
    {
        const auto& entries = type->GetScriptFields();
        auto entry =
            std::find_if(entries.begin(), entries.end(),
                         [&](const auto& e) { return e.m_Field->GetName() == std::string("f_") + c.type; });
        ASSERT_NE(entry, entries.end()) << c.type;
        EXPECT_EQ(entry->m_Size, c.size) << c.type;
        EXPECT_EQ(entry->m_Alignment, c.alignment) << c.type;
    }

    // A new instance: the native part constructed, every field at its default.
    std::shared_ptr<CRttiClass> object = type->CreateInstance(VELL_GUID(), "o");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetTypeInfoRaw(), type.get());
    EXPECT_EQ(static_cast<CScrTestBase&>(*object).m_Native, 7);
    for (const SCase& c : cases)
    {
        std::string text;
        ASSERT_TRUE(object->GetPropertyText("", std::string("f_") + c.type, text)) << c.type;
        std::string expected;
        type->GetDefaultObject()->GetPropertyText("", std::string("f_") + c.type, expected);
        EXPECT_EQ(text, expected) << c.type;
        EXPECT_FALSE(text.empty()) << c.type;
    }
    std::string text;
    ASSERT_TRUE(object->GetPropertyText("", "f_string", text));
    EXPECT_EQ(text, "hello");
    ASSERT_TRUE(object->GetPropertyText("", "f_int32", text));
    EXPECT_EQ(text, "-123456");

    // Vectors and references start empty and take values.
    ASSERT_TRUE(object->SetPropertyText("", "Numbers", "1|2|3"));
    ASSERT_TRUE(object->SetPropertyText("", "Texts", "a|b"));
    ASSERT_TRUE(object->GetPropertyText("", "Numbers", text));
    EXPECT_EQ(text, "1|2|3");
    std::shared_ptr<CClassField> target = type->FindMemberByName("", "Target");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetTypeInfo(), CScrTestBase::GetStaticTypeInfo());
    EXPECT_EQ(target->GetBasicType(), static_cast<uint32_t>(BT_OBJECT_REFERENCE));
    // A second instance is independent of the first.
    std::shared_ptr<CRttiClass> other = type->CreateInstance(VELL_GUID(), "p");
    ASSERT_TRUE(other && other->GetPropertyText("", "Numbers", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(type->GetInstancesCount(), 2u);
    object.reset();
    other.reset();
    EXPECT_EQ(type->GetInstancesCount(), 0u);
}

TEST_F(ScriptClassTest, ASubclassOfAScriptClassKeepsTheInheritedSlotsAndDefaults)
{
    auto base = Decl("SctInheritBase");
    base->m_Fields.push_back(Field("Small", "byte", "9"));
    base->m_Fields.push_back(Field("Name", "string", "base"));
    auto derived = Decl("SctInheritDerived", "SctInheritBase");
    derived->m_Fields.push_back(Field("Wide", "double", "1.5"));
    derived->m_Fields.push_back(Field("Tiny", "char", "3"));
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(std::move(derived)); // the super is registered first all the same
    list.push_back(std::move(base));
    ASSERT_TRUE(Register(std::move(list)));

    auto super = Script("SctInheritBase");
    auto sub = Script("SctInheritDerived");
    ASSERT_TRUE(super && sub && sub->IsInitialized());
    EXPECT_EQ(sub->GetSuper(), super);
    EXPECT_EQ(sub->GetNativeBase(), CScrTestBase::GetStaticTypeInfo());
    EXPECT_EQ(sub->GetScriptDataOffset(), super->GetScriptDataOffset());
    EXPECT_GE(sub->GetSize(), super->GetSize());
    EXPECT_EQ(sub->GetAlignment() % alignof(double), 0u);
    EXPECT_EQ(sub->FindMemberByName("", "Name"), super->FindMemberByName("", "Name"));
    for (const auto& entry : sub->GetOwnScriptFields())
        EXPECT_GE(entry.m_Field->GetOffset(), super->GetScriptDataOffset() + super->GetScriptDataSize());

    std::shared_ptr<CRttiClass> object = sub->CreateInstance(VELL_GUID(), "o");
    ASSERT_TRUE(object);
    std::string text;
    ASSERT_TRUE(object->GetPropertyText("", "Name", text));
    EXPECT_EQ(text, "base");
    ASSERT_TRUE(object->GetPropertyText("", "Wide", text));
    EXPECT_EQ(text, "1.5");
    EXPECT_TRUE(object->IsType(super.get()));
    EXPECT_TRUE(object->IsType(CScrTestBase::GetStaticTypeInfoRaw()));
}

TEST_F(ScriptClassTest, BinaryLoadsTakeNativeAndScriptFieldsButNotASiblingsScriptField)
{
    // Two script classes on one native base: their first script fields
    // share a slot, so one's field must never be applied to the other.
    auto base = Decl("SctBinaryBase");
    base->m_Fields.push_back(Field("Name", "string", "base"));
    auto derived = Decl("SctBinaryDerived", "SctBinaryBase");
    derived->m_Fields.push_back(Field("Count", "int32", "1"));
    auto sibling = Decl("SctBinarySibling");
    sibling->m_Fields.push_back(Field("Other", "int32", "0"));
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(std::move(base));
    list.push_back(std::move(derived));
    list.push_back(std::move(sibling));
    ASSERT_TRUE(Register(std::move(list)));
    std::shared_ptr<CRttiClass> source = Script("SctBinaryDerived")->CreateInstance(VELL_GUID(), "s");
    std::shared_ptr<CRttiClass> stranger = Script("SctBinarySibling")->CreateInstance(VELL_GUID(), "x");
    ASSERT_TRUE(source && stranger);
    ASSERT_TRUE(source->SetPropertyText("", "Native", "3"));
    ASSERT_TRUE(source->SetPropertyText("", "Name", "saved"));
    ASSERT_TRUE(source->SetPropertyText("", "Count", "5"));
    ASSERT_TRUE(stranger->SetPropertyText("", "Other", "9"));

    // The derived object's class chunk, then the sibling's loaded into a
    // second derived object.
    auto stream = Util::CreateMemoryStream();
    CGameSaver saver;
    ASSERT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
    saver.BeginChunk(SAVEGAME_CHUNK_ID, 0, false);
    EXPECT_TRUE(source->Save(saver));
    EXPECT_TRUE(stranger->Save(saver));
    saver.EndChunk();
    ASSERT_TRUE(saver.CloseSave());

    std::shared_ptr<CRttiClass> loaded = Script("SctBinaryDerived")->CreateInstance(VELL_GUID(), "l");
    std::shared_ptr<CRttiClass> second = Script("SctBinaryDerived")->CreateInstance(VELL_GUID(), "m");
    CGameLoader loader;
    uint8_t version = 0;
    ASSERT_TRUE(stream->Seek(0, STREAM_SEEK_BEGIN));
    ASSERT_TRUE(loader.InitLoader(Util::CreateStreamReader(stream, false)));
    ASSERT_TRUE(loader.OpenChunk(SAVEGAME_CHUNK_ID, version));
    test::ScopedLogCapture log;
    EXPECT_TRUE(loaded->Load(loader, SLoadContext()));
    EXPECT_TRUE(second->Load(loader, SLoadContext()));
    std::string text;
    for (const auto& [name, value] :
         {std::pair<const char*, const char*>{"Native", "3"}, {"Name", "saved"}, {"Count", "5"}})
    {
        ASSERT_TRUE(loaded->GetPropertyText("", name, text));
        EXPECT_EQ(text, value) << name;
    }
    ASSERT_TRUE(second->GetPropertyText("", "Name", text));
    EXPECT_EQ(text, "base") << "the sibling's field was applied";
    EXPECT_TRUE(Logged(log, "Field Other of class SctBinarySibling is not a member of SctBinaryDerived"));
}

TEST_F(ScriptClassTest, FieldFactoriesAnswerSlotsAndLimits)
{
    uint16_t size = 77;
    uint16_t alignment = 77;
    EXPECT_FALSE(MakeScriptValueField(BT_BOOL, "b", "", true, size, alignment));
    EXPECT_EQ(size, 77);
    EXPECT_EQ(alignment, 77);
    EXPECT_FALSE(MakeScriptValueField(BT_OBJECT_REFERENCE, "r", "", false, size, alignment));

    std::shared_ptr<CClassField> scalar = MakeScriptValueField(BT_INT32, "i", "", false, size, alignment);
    ASSERT_TRUE(scalar);
    EXPECT_EQ(scalar->GetMaxFieldSize(), 4u);
    EXPECT_EQ(size, sizeof(int));
    EXPECT_EQ(alignment, alignof(int));
    std::shared_ptr<CClassField> vector = MakeScriptValueField(BT_INT32, "v", "", true, size, alignment);
    ASSERT_TRUE(vector);
    EXPECT_TRUE(vector->IsVector());
    EXPECT_EQ(vector->GetMaxFieldSize(), 0x1FFFFFu);
    EXPECT_EQ(size, sizeof(std::vector<int>));
    EXPECT_EQ(alignment, alignof(std::vector<int>));

    // No member identity; the combined name hashes like "Settings.Speed".
    const SFieldKey key = MakeScriptFieldKey("Speed", "Settings");
    EXPECT_EQ(key.m_PathHash, 0u);
    EXPECT_EQ(key.m_FullNameHash, HashString64("Settings.Speed"));
    EXPECT_EQ(MakeScriptFieldKey("Speed", "").m_FullNameHash, HashString64("Speed"));

    struct SAlign
    {
        uint32_t a, b, combined;
    };
    for (const SAlign& c :
         {SAlign{4, 8, 8}, SAlign{4, 6, 24}, SAlign{1, 8, 8}, SAlign{8, 8, 8}, SAlign{16, 4, 16}})
        EXPECT_EQ(CombineAlignment(c.a, c.b), c.combined) << c.a << " " << c.b;
}

TEST_F(ScriptClassTest, BadDeclarationsFailTheClassWithTheirMessageAndRegisterNothing)
{
    struct SCase
    {
        const char* name;
        SScriptFieldDecl field;
        const char* message;
    };
    SScriptFieldDecl noFlags = Field("f", "int32");
    noFlags.m_DeclFlags = 0x200;
    const SCase cases[] = {
        {"SctBadEmpty", Field("", "int32"), "can't create field - field name is empty!"},
        {"SctBadFlags", noFlags, "field declaration contains unsupported flags!"},
        {"SctBadType", Field("f", "NoSuchType"), "can't find type 'NoSuchType'!"},
        {"SctBadValueRef", Field("f", "vec2", "", SFD_NO_FIELD),
         "class field should be defined as reference_ptr!"},
        {"SctBadClassRef", Field("f", "CScrTestBase", "", SFD_NO_FIELD), "MakeField returned nullptr!"},
        {"SctBadBoolVector", Field("f", "bool", "", SFD_VECTOR), "MakeField returned nullptr!"},
        {"SctBadVoid", Field("f", "void"), "MakeField returned nullptr!"},
        {"SctBadVectorDefault", Field("f", "int32", "1|2", SFD_VECTOR),
         "can't specify default value for vector field 'f'!"},
    };
    for (const SCase& c : cases)
    {
        test::ScopedLogCapture log;
        auto declaration = Decl(c.name);
        declaration->m_Fields.push_back(c.field);
        EXPECT_FALSE(Register(std::move(declaration))) << c.name;
        EXPECT_TRUE(Logged(log, std::string("RTTI Error: Script class '") + c.name + "' PostInit fail: "))
            << c.name;
        EXPECT_TRUE(Logged(log, c.message)) << c.name;
        EXPECT_FALSE(FindClassByName(c.name, false)) << c.name;
    }

    test::ScopedLogCapture log;
    EXPECT_FALSE(Register(Decl("SctBadSuper", "CScrTestSealed")));
    EXPECT_TRUE(Logged(log, "super class 'CScrTestSealed' is defined as not scriptable!"));
    EXPECT_FALSE(Register(Decl("SctNoSuper", "NoSuchSuper")));
    EXPECT_TRUE(Logged(log, "Registering of script class 'SctNoSuper' failed !"));
    // Declarations that name each other as super classes.
    std::vector<std::unique_ptr<SScriptClassDesc>> cycle;
    cycle.push_back(Decl("SctCycleA", "SctCycleB"));
    cycle.push_back(Decl("SctCycleB", "SctCycleA"));
    EXPECT_FALSE(Register(std::move(cycle)));
    EXPECT_FALSE(FindClassByName("SctCycleA", false));
}

TEST_F(ScriptClassTest, AClassWhoseSetUpFailedMakesNoInstances)
{
    // Registered directly, a failed class stays registered without a layout.
    auto declaration = Decl("SctHalfBuilt");
    declaration->m_Fields.push_back(Field("Fine", "double"));
    declaration->m_Fields.push_back(Field("Broken", "NoSuchType"));
    std::shared_ptr<CScriptClassTypeInfo> type = CScriptClassTypeInfo::Create(std::move(declaration));
    ASSERT_TRUE(type);
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(CRTTISystem::Get()->_RegisterType(type, true));
    }
    ASSERT_EQ(FindClassByName("SctHalfBuilt", false), type);
    EXPECT_FALSE(type->IsInitialized());
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(type->CreateInstance(VELL_GUID(), "o"));
        EXPECT_EQ(log.Count("Can't create an instance of class 'SctHalfBuilt': the class is not initialised"),
                  1u);
    }
    alignas(16) unsigned char memory[512];
    EXPECT_FALSE(type->ConstructInstance(memory, sizeof(memory)));
    CRTTISystem::Get()->UnregisterType(type, true);
    EXPECT_FALSE(FindClassByName("SctHalfBuilt", false));
}

TEST_F(ScriptClassTest, AScriptClassOfANativeClassWithoutInstancesCanBeInstantiated)
{
    EXPECT_FALSE(CScrTestAbstract::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "n"));
    ASSERT_TRUE(Register(Decl("SctConcrete", "CScrTestAbstract")));
    std::shared_ptr<CRttiClass> object = Script("SctConcrete")->CreateInstance(VELL_GUID(), "o");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->IsType(CScrTestAbstract::GetStaticTypeInfoRaw()));
    EXPECT_EQ(Script("SctConcrete")->GetSize(), sizeof(CScrTestAbstract));
}

// ---- Functions and events -----------------------------------------------------------------

namespace
{
SScriptFunctionDecl Function(const std::string& name, std::vector<std::string> args, const std::string& ret,
                             ScriptFunctionBody body)
{
    SScriptFunctionDecl function;
    function.m_GUID = NewGuid();
    function.m_Name = name;
    function.m_ReturnType = ret;
    for (const std::string& arg : args)
        function.m_Args.push_back({"a", arg, 0});
    function.m_Body = std::move(body);
    return function;
}

SScriptEventImplDecl Implementation(const std::string& event, ScriptFunctionBody body,
                                    const std::string& component = "")
{
    SScriptEventImplDecl implementation;
    implementation.m_GUID = NewGuid();
    implementation.m_EventName = event;
    implementation.m_ComponentName = component;
    implementation.m_Body = std::move(body);
    return implementation;
}
} // namespace

TEST_F(ScriptClassTest, ScriptFunctionsAndEventImplementationsShareTheSlotTable)
{
    std::vector<std::string> calls;
    auto declaration = Decl("SctFunctions");
    declaration->m_Functions.push_back(
        Function("Twice", {"int32"}, "int32",
                 [](CRttiClass*, const std::vector<std::string>& a, std::string* r)
                 {
                     if (r)
                         *r = std::to_string(2 * std::stoi(a.at(0)));
                     return true;
                 }));
    declaration->m_EventImpls.push_back(Implementation(
        "SEV_Poke",
        [&](CRttiClass* object, const std::vector<std::string>& a, std::string*)
        {
            calls.push_back(static_cast<CScrTestBase*>(object)->m_Odd + std::string(" poked ") + a.at(0));
            return true;
        }));
    auto derived = Decl("SctFunctionsDerived", "SctFunctions");
    derived->m_Functions.push_back(Function("Twice", {"int32"}, "int32",
                                            [](CRttiClass*, const std::vector<std::string>&, std::string* r)
                                            {
                                                if (r)
                                                    *r = "overridden";
                                                return true;
                                            }));
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(std::move(declaration));
    list.push_back(std::move(derived));
    ASSERT_TRUE(Register(std::move(list)));

    auto type = Script("SctFunctions");
    auto sub = Script("SctFunctionsDerived");
    ASSERT_TRUE(type && sub);
    const size_t events = type->GetScriptEventsCount();
    ASSERT_EQ(events, 2u); // Poke, Wake
    std::shared_ptr<CScriptFunctionDef> twice = type->FindScriptFunction("Twice");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->GetVTBLIndex(), events);
    EXPECT_EQ(type->FindFunction("Twice"), twice);
    EXPECT_TRUE(twice->IsScript());
    std::shared_ptr<CScriptFunctionDef> override = sub->FindScriptFunction("Twice");
    ASSERT_TRUE(override && override != twice);
    EXPECT_EQ(override->GetVTBLIndex(), twice->GetVTBLIndex());
    EXPECT_EQ(sub->GetSlot(events), override);

    std::shared_ptr<CRttiClass> object = type->CreateInstance(VELL_GUID(), "obj");
    static_cast<CScrTestBase&>(*object).m_Odd = 'o';
    std::string result;
    ASSERT_TRUE(twice->ExecCall({"21"}, object.get(), &result));
    EXPECT_EQ(result, "42");

    std::shared_ptr<CScriptEventDef> poke = type->FindScriptEvent("SEV_Poke");
    std::shared_ptr<CScriptEventDef> wake = type->FindScriptEvent("SEV_Wake");
    ASSERT_TRUE(poke && wake);
    EXPECT_TRUE(type->IsEventImplemented(*poke, *object));
    EXPECT_FALSE(type->IsEventImplemented(*wake, *object));
    const char* arguments[] = {"5"};
    EXPECT_TRUE(type->CallEvent(*poke, *object, arguments, 1));
    EXPECT_FALSE(type->CallEvent(*wake, *object, nullptr, 0));
    // The subclass inherits the implementation.
    std::shared_ptr<CRttiClass> subObject = sub->CreateInstance(VELL_GUID(), "sub");
    static_cast<CScrTestBase&>(*subObject).m_Odd = 's';
    EXPECT_TRUE(sub->CallEvent(*poke, *subObject, arguments, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"o poked 5", "s poked 5"}));
    // A native class implements nothing.
    EXPECT_FALSE(CScrTestBase::GetStaticTypeInfo()->IsEventImplemented(*poke, *object));

    // A second implementation of the same event: the same implementation
    // GUID answers the first, another one fails.
    const std::shared_ptr<CScriptFunctionDef> first = type->GetSlot(poke->GetIndex());
    ASSERT_TRUE(first);
    SScriptEventImplDecl again = Implementation("SEV_Poke", nullptr);
    again.m_GUID = first->GetImplementationGuid();
    auto same = MakeEventImplementingFunction(poke, *type, again);
    ASSERT_TRUE(same && same->InitDef(type));
    EXPECT_EQ(type->AddScriptEventImplementation("SEV_Poke", same), first);
    auto differing = MakeEventImplementingFunction(poke, *type, Implementation("SEV_Poke", nullptr));
    ASSERT_TRUE(differing && differing->InitDef(type));
    EXPECT_FALSE(type->AddScriptEventImplementation("SEV_Poke", differing));

    // A new function of the subclass's super reaches the subclass's tables.
    auto later = CScriptFunctionDef::CreateFromDecl(Function("Later", {}, "", nullptr));
    ASSERT_TRUE(later && later->InitDef(type));
    ASSERT_EQ(type->AddScriptFunction(later), later);
    EXPECT_EQ(sub->FindScriptFunction("Later"), later);
    EXPECT_EQ(sub->FindFunction("Later"), later);
    EXPECT_TRUE(type->RemoveScriptFunction(later));
    EXPECT_FALSE(type->FindFunction("Later"));
    EXPECT_FALSE(sub->FindScriptFunction("Later"));
    EXPECT_FALSE(type->RemoveScriptFunction(later));
}

TEST_F(ScriptClassTest, FunctionAndEventDeclarationErrors)
{
    struct SCase
    {
        const char* name;
        SScriptFunctionDecl function;
        SScriptEventImplDecl implementation;
        const char* message;
    };
    SScriptEventImplDecl none;
    const SCase cases[] = {
        {"SctErrEventName", Function("SEV_Poke", {"int32"}, "", nullptr), none,
         "Failed to add function 'SEV_Poke'!"},
        {"SctErrArgType", Function("F", {"NoSuchType"}, "", nullptr), none, "Can't create function 'F'!"},
        {"SctErrEmptyEvent", SScriptFunctionDecl(), Implementation("", nullptr), "Event name is empty!"},
        {"SctErrNoEvent", SScriptFunctionDecl(), Implementation("SEV_Nothing", nullptr),
         "Can't create event 'SEV_Nothing' - there is no such event in current class!"},
        {"SctErrNoComponent", SScriptFunctionDecl(), Implementation("SEV_Ping", nullptr, "Part"),
         "there is no default component named 'Part'!"},
    };
    for (const SCase& c : cases)
    {
        test::ScopedLogCapture log;
        auto declaration = Decl(c.name);
        if (!c.function.m_Name.empty())
            declaration->m_Functions.push_back(c.function);
        if (!c.implementation.m_GUID.IsEmpty())
            declaration->m_EventImpls.push_back(c.implementation);
        EXPECT_FALSE(Register(std::move(declaration))) << c.name;
        EXPECT_TRUE(Logged(log, c.message)) << c.name;
    }
}

TEST_F(ScriptClassTest, ComponentEventsReachTheOwnerThroughItsDefaultComponentField)
{
    std::vector<std::string> calls;
    auto declaration = Decl("SctOwner");
    SScriptFieldDecl part = Field("Part", "CComponent");
    part.m_FieldFlags = CFF_DEFAULT_COMPONENT;
    declaration->m_Fields.push_back(part);
    declaration->m_Fields.push_back(Field("Other", "CComponent")); // not a default component
    declaration->m_EventImpls.push_back(Implementation(
        "SEV_Ping",
        [&](CRttiClass* owner, const std::vector<std::string>&, std::string*)
        {
            calls.push_back(GuidToString(owner->GetGUID()));
            return true;
        },
        "Part"));
    declaration->m_Events.push_back({NewGuid(), "OnOpened"});
    ASSERT_TRUE(Register(std::move(declaration)));
    auto type = Script("SctOwner");
    ASSERT_TRUE(type);

    VELL_GUID ownerGuid;
    ownerGuid.m_guid.Data1 = 1;
    VELL_GUID partGuid;
    partGuid.m_guid.Data1 = 2;
    std::shared_ptr<CRttiClass> owner = type->CreateInstance(ownerGuid, "owner");
    std::shared_ptr<CRttiClass> component =
        CScrTestPart::GetStaticTypeInfo()->CreateInstance(partGuid, "part");
    std::shared_ptr<CRttiClass> stranger =
        CScrTestPart::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "x");
    ASSERT_TRUE(owner && component && stranger);
    ASSERT_TRUE(owner->SetPropertyText("", "Part", GuidToString(partGuid)));
    ASSERT_TRUE(owner->SetPropertyText("", "Other", GuidToString(partGuid)));

    std::shared_ptr<CScriptEventDef> ping = CScrTestPart::GetStaticTypeInfo()->FindScriptEvent("SEV_Ping");
    ASSERT_TRUE(ping);
    EXPECT_TRUE(type->IsEventImplementedFor(*ping, *owner, *component));
    EXPECT_FALSE(type->IsEventImplementedFor(*ping, *owner, *stranger));
    EXPECT_FALSE(type->IsEventImplemented(*ping, *owner));
    EXPECT_TRUE(type->CallEventFor(*ping, *owner, *component, nullptr, 0));
    EXPECT_FALSE(type->CallEventFor(*ping, *owner, *stranger, nullptr, 0));
    EXPECT_EQ(calls, std::vector<std::string>{GuidToString(ownerGuid)});

    // A declared script event is an event list field with the declaration's GUID.
    std::shared_ptr<CClassField> opened = type->FindMemberByName("Events", "OnOpened");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->GetFlags() & CFF_LIST);
    EXPECT_TRUE(SameIdentity(opened->GetGUID(), type->GetDeclaration().m_Events[0].m_GUID));
}

// ---- Registration and replacement --------------------------------------------------------

TEST_F(ScriptClassTest, RegisteringUnchangedDeclarationsAgainSkipsThem)
{
    auto make = [](const std::string& name)
    {
        auto declaration = Decl(name);
        declaration->m_GUID.Data1 = 0x5D000000u + static_cast<uint32_t>(name.size());
        declaration->m_Fields.push_back(Field("Value", "int32", "4"));
        declaration->m_Fields[0].m_GUID.Data1 = 0x5E000000u;
        return declaration;
    };
    std::vector<std::unique_ptr<SScriptClassDesc>> first;
    first.push_back(make("SctSame"));
    first.push_back(make("SctSameToo"));
    ASSERT_TRUE(Register(std::move(first)));
    auto type = Script("SctSame");
    auto other = Script("SctSameToo");
    ASSERT_TRUE(type && other);
    EXPECT_EQ(ComputeChangeStamp(*make("SctSame")), type->GetChangeStamp());

    test::ScopedLogCapture log;
    std::vector<std::unique_ptr<SScriptClassDesc>> second;
    second.push_back(make("SctSame"));
    second.push_back(make("SctSameToo"));
    EXPECT_TRUE(Register(std::move(second)));
    EXPECT_EQ(log.Count("No change in type 'SctSame', skipping..."), 1u);
    EXPECT_EQ(log.Count("No change in type 'SctSameToo', skipping..."), 1u);
    EXPECT_EQ(Script("SctSame"), type);
    EXPECT_EQ(Script("SctSameToo"), other);
    EXPECT_FALSE(type->IsExpired());

    auto changed = make("SctSame");
    changed->m_Fields[0].m_DefaultValue = "5";
    EXPECT_NE(ComputeChangeStamp(*changed), type->GetChangeStamp());
}

TEST_F(ScriptClassTest, AScriptClassNamedLikeANativeClassIsRefusedWithTheWholeBatch)
{
    test::ScopedLogCapture log;
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(Decl("SctBeforeNative"));
    list.push_back(Decl("CScrTestBase", "CRttiClass"));
    EXPECT_FALSE(Register(std::move(list)));
    EXPECT_EQ(
        log.Count("Error registering script class 'CScrTestBase' - native type with that name is already "
                  "registered!"),
        1u);
    EXPECT_FALSE(FindClassByName("SctBeforeNative", false));
    EXPECT_FALSE(CScrTestBase::GetStaticTypeInfo()->IsScriptClass());
}

TEST_F(ScriptClassTest, AChangedClassReplacesItselfAndEveryClassThatDependsOnIt)
{
    auto declare = [](const std::string& defaultValue)
    {
        std::vector<std::unique_ptr<SScriptClassDesc>> list;
        auto changing = Decl("SctDepCore");
        changing->m_GUID.Data1 = 0x5F000001u;
        changing->m_Fields.push_back(Field("Value", "int32", defaultValue));
        changing->m_Fields[0].m_GUID.Data1 = 0x5F000002u;
        list.push_back(std::move(changing));
        return list;
    };
    ASSERT_TRUE(Register(declare("1")));
    auto byField = Decl("SctDepByField");
    byField->m_Fields.push_back(Field("Core", "SctDepCore"));
    auto byArgument = Decl("SctDepByArgument");
    byArgument->m_Functions.push_back(Function("Take", {"SctDepCore"}, "", nullptr));
    auto bySuper = Decl("SctDepBySuper", "SctDepCore");
    auto byChain = Decl("SctDepByChain");
    byChain->m_Fields.push_back(Field("Dependent", "SctDepByField"));
    auto unrelated = Decl("SctDepUnrelated");
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(std::move(byField));
    list.push_back(std::move(byArgument));
    list.push_back(std::move(bySuper));
    list.push_back(std::move(byChain));
    list.push_back(std::move(unrelated));
    ASSERT_TRUE(Register(std::move(list)));

    const char* dependents[] = {"SctDepByField", "SctDepByArgument", "SctDepBySuper", "SctDepByChain"};
    std::vector<std::shared_ptr<CScriptClassTypeInfo>> before;
    for (const char* name : dependents)
        before.push_back(Script(name));
    auto oldCore = Script("SctDepCore");
    auto oldUnrelated = Script("SctDepUnrelated");
    ASSERT_TRUE(oldCore && oldUnrelated);
    const uint32_t coreId = oldCore->GetUniqueID();
    const uint16_t valueId = oldCore->FindMemberByName("", "Value")->GetUniqueID();
    std::shared_ptr<CRttiClass> survivor = before[2]->CreateInstance(VELL_GUID(), "survivor");
    ASSERT_TRUE(survivor);

    test::ScopedLogCapture log;
    ASSERT_TRUE(Register(declare("2")));
    EXPECT_EQ(log.Count("Erasing type 'SctDepCore'"), 1u);
    EXPECT_EQ(log.Count("There are 5 types that are being updated!"), 1u);
    auto newCore = Script("SctDepCore");
    ASSERT_TRUE(newCore && newCore != oldCore);
    EXPECT_TRUE(oldCore->IsExpired());
    EXPECT_FALSE(oldCore->IsRegistered());
    // The new class keeps the type id and field numbers saved data knows.
    EXPECT_EQ(newCore->GetUniqueID(), coreId);
    EXPECT_EQ(newCore->FindMemberByName("", "Value")->GetUniqueID(), valueId);
    for (size_t i = 0; i < std::size(dependents); ++i)
    {
        EXPECT_EQ(
            log.Count(std::string("Adding dependednt type '") + dependents[i] + "' based on old declaration"),
            1u)
            << dependents[i];
        auto now = Script(dependents[i]);
        ASSERT_TRUE(now) << dependents[i];
        EXPECT_NE(now, before[i]) << dependents[i];
        EXPECT_TRUE(now->IsInitialized());
    }
    EXPECT_EQ(Script("SctDepBySuper")->GetSuper(), newCore);
    EXPECT_EQ(Script("SctDepByField")->FindMemberByName("", "Core")->GetTypeInfo(), newCore);
    EXPECT_EQ(Script("SctDepUnrelated"), oldUnrelated);

    // An object made before the reload (not in the object table, so not
    // replaced) still answers class tests for the ancestors.
    EXPECT_TRUE(survivor->IsType(newCore.get()));
    EXPECT_TRUE(survivor->IsType(CScrTestBase::GetStaticTypeInfoRaw()));
    EXPECT_FALSE(survivor->IsType(oldUnrelated.get()));
    std::shared_ptr<CRttiClass> fresh = Script("SctDepBySuper")->CreateInstance(VELL_GUID(), "fresh");
    std::string text;
    ASSERT_TRUE(fresh && fresh->GetPropertyText("", "Value", text));
    EXPECT_EQ(text, "2");
}

TEST_F(ScriptClassTest, AFailedReloadKeepsThePreviousClasses)
{
    auto declare = [](const std::string& type)
    {
        auto declaration = Decl("SctKeep");
        declaration->m_GUID.Data1 = 0x60000001u;
        declaration->m_Fields.push_back(Field("Value", type));
        declaration->m_Fields[0].m_GUID.Data1 = 0x60000002u;
        return declaration;
    };
    ASSERT_TRUE(Register(declare("int32")));
    auto sub = Decl("SctKeepSub", "SctKeep");
    ASSERT_TRUE(Register(std::move(sub)));
    auto type = Script("SctKeep");
    auto subType = Script("SctKeepSub");

    test::ScopedLogCapture log;
    EXPECT_FALSE(Register(declare("NoSuchType")));
    EXPECT_EQ(Script("SctKeep"), type);
    EXPECT_EQ(Script("SctKeepSub"), subType);
    EXPECT_FALSE(type->IsExpired());
    EXPECT_TRUE(subType->IsRegistered());
    EXPECT_EQ(subType->GetSuper(), type);
    EXPECT_TRUE(subType->CreateInstance(VELL_GUID(), "o"));
    EXPECT_TRUE(subType->IsType(CScrTestBase::GetStaticTypeInfoRaw()));
}

TEST_F(ScriptClassTest, SubclassWalksStopBelowNativeClasses)
{
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(Decl("SctWalkTop"));
    list.push_back(Decl("SctWalkChild", "SctWalkTop"));
    list.push_back(Decl("SctWalkUnderNative", "CScrTestAbstract"));
    ASSERT_TRUE(Register(std::move(list)));
    std::vector<std::string> visited;
    CScriptClassTypeInfo::WalkScriptSubclasses(*CScrTestBase::GetStaticTypeInfo(),
                                               [&](CScriptClassTypeInfo& type)
                                               { visited.push_back(type.GetName()); });
    EXPECT_NE(std::find(visited.begin(), visited.end(), "SctWalkTop"), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), "SctWalkChild"), visited.end());
    EXPECT_EQ(std::find(visited.begin(), visited.end(), "SctWalkUnderNative"), visited.end());
}

TEST_F(ScriptClassTest, LoadCustomTypesRegistersWhatTheCollectorGives)
{
    CRTTISystem* registry = CRTTISystem::Get();
    test::ScopedLogCapture log;
    registry->SetScriptClassCollector([](std::vector<std::unique_ptr<SScriptClassDesc>>&) { return false; });
    EXPECT_FALSE(registry->LoadCustomTypes());
    EXPECT_EQ(log.Count("Can't collect blueprint classes!"), 1u);
    registry->SetScriptClassCollector(
        [](std::vector<std::unique_ptr<SScriptClassDesc>>& out)
        {
            out.push_back(Decl("SctCollected"));
            return true;
        });
    EXPECT_TRUE(registry->ReloadCustomTypes());
    EXPECT_EQ(log.Count("Attempting to register 1 script types in RTTI system..."), 1u);
    EXPECT_EQ(log.Count("Success"), 1u);
    EXPECT_TRUE(Script("SctCollected"));
    registry->SetScriptClassCollector(nullptr);
    EXPECT_TRUE(registry->LoadCustomTypes());
}
} // namespace ox
