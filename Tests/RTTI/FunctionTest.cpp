// Function descriptors, function types, calls with argument lists and text,
// and GUID-bound callers.

#include "FunctionInfo/Function.h"
#include "LogCapture.h"
#include "RTTI/FunctionCaller.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberIdentity.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"
#include "Utilities/Hashing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
enum class EFnTestMode
{
    Off = 0,
    On = 1,
    Blink = 7,
};

class CFnTestBase : public CRttiClass
{
    OX_RTTI_CLASS(CFnTestBase, CRttiClass)
public:
    void SetVisible(bool visible)
    {
        m_Visible = visible;
        ++m_Calls;
    }
    bool IsVisible() const { return m_Visible; }
    void SetPosition(const vec2& position)
    {
        m_Position = position;
        ++m_Calls;
    }
    const vec2& GetPosition() const { return m_Position; }
    void Nudge(vec2& position) { position.x += 1.0f; }
    virtual int Describe() { return 1; }
    uint32_t GetCount() const { return m_Count; }
    void Show(const SEventCallInfo& info)
    {
        m_Sender = info.GetSender();
        ++m_Calls;
    }
    void SetMode(EFnTestMode mode) { m_Mode = mode; }
    EFnTestMode GetMode() const { return m_Mode; }
    int Sum10(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j)
    {
        return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
    }
    void SetLabel(const std::string& label) { m_Label = label; }
    const std::string& GetLabel() const { return m_Label; }
    void SetTag(std::string_view tag) { m_Label = std::string(tag) + "!"; }
    void SetNote(const char* note) { m_Label = note ? note : "(null)"; }
    void Follow(std::shared_ptr<CFnTestBase> other) { m_Followed = std::move(other); }
    std::shared_ptr<CFnTestBase> GetFollowed() const { return m_Followed; }
    const CFnTestBase* GetFollowedRaw() const { return m_Followed.get(); }
    void SetClass(std::shared_ptr<const CClassTypeInfo> type) { m_Class = std::move(type); }
    void TakeList(const std::vector<int>& list) { m_Count = static_cast<uint32_t>(list.size()); }
    void Secret() { ++m_Calls; }
    color GetTint() const { return color{0.5f, 1.0f, 0.0f, 1.0f}; }
    double GetRatio() const { return 0.25; }
    static int Twice(int value) { return 2 * value; }

    bool m_Visible = false;
    vec2 m_Position;
    uint32_t m_Count = 0;
    int m_Calls = 0;
    EFnTestMode m_Mode = EFnTestMode::Off;
    std::string m_Label;
    std::shared_ptr<CRttiClass> m_Sender;
    std::shared_ptr<CFnTestBase> m_Followed;
    std::shared_ptr<const CClassTypeInfo> m_Class;
};

class CFnTestDerived : public CFnTestBase
{
    OX_RTTI_CLASS(CFnTestDerived, CFnTestBase)
public:
    int Describe() override { return 2; }
};

// Unrelated to CFnTestBase; declares a function of the same signature.
class CFnTestOther : public CRttiClass
{
    OX_RTTI_CLASS(CFnTestOther, CRttiClass)
public:
    void Toggle(bool on) { m_On = on; }
    bool m_On = false;
};

OX_RTTI_IMPLEMENT(CFnTestBase, "CFnTestBase", 0)
OX_RTTI_IMPLEMENT(CFnTestDerived, "CFnTestDerived", 0)
OX_RTTI_IMPLEMENT(CFnTestOther, "CFnTestOther", 0)

bool CFnTestBase::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CFnTestBase;
    type->AddFunction(MakeFunctionDef("SetVisible", &C::SetVisible, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("IsVisible", &C::IsVisible, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetPosition", &C::SetPosition, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetPosition", &C::GetPosition, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Nudge", &C::Nudge, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Describe", &C::Describe, FF_SCRIPT_CALLABLE));
    type->AddFunction(MakeFunctionDef("GetCount", &C::GetCount, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Show", &C::Show, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetMode", &C::SetMode, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetMode", &C::GetMode, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Sum10", &C::Sum10, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetLabel", &C::SetLabel, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetLabel", &C::GetLabel, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetTag", &C::SetTag, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetNote", &C::SetNote, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Follow", &C::Follow, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetFollowed", &C::GetFollowed, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetFollowedRaw", &C::GetFollowedRaw, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("SetClass", &C::SetClass, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("TakeList", &C::TakeList, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Secret", &C::Secret));
    type->AddFunction(MakeFunctionDef("GetTint", &C::GetTint, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("GetRatio", &C::GetRatio, FF_CONSOLE));
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("Twice", &C::Twice)), FF_CONSOLE);
    return true;
}

bool CFnTestDerived::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFnTestOther::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("Toggle", &CFnTestOther::Toggle, FF_CONSOLE));
    return true;
}

namespace
{
VELL_GUID NextGuid()
{
    static uint32_t s_Counter = 0;
    VELL_GUID guid;
    guid.m_guid.Data1 = ++s_Counter;
    guid.m_guid.Data2 = 0xF17E; // this file's objects
    guid.m_word = 7;
    return guid;
}

// An instance of T registered in the object table under guid.
template <class T> std::shared_ptr<T> Create(const VELL_GUID& guid = NextGuid())
{
    auto object = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(guid, ""));
    if (object)
        ObjectTable::Register(*object);
    return object;
}

TypeReference Ref(uint32_t qualifier, std::shared_ptr<CTypeInfo> type)
{
    return TypeReference{qualifier, std::move(type)};
}

class FunctionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }

    static std::shared_ptr<CFunctionDef> Function(std::string_view name)
    {
        return CFnTestBase::GetStaticTypeInfo()->FindFunction(name);
    }

    template <class R> static CFunctionDefImplBase<R>* Typed(std::string_view name)
    {
        return dynamic_cast<CFunctionDefImplBase<R>*>(Function(name).get());
    }

    static std::shared_ptr<CFunctionType> Signature(const TypeReference& ret, std::vector<TypeReference> args)
    {
        return CRTTISystem::Get()->GetFunctionType(ret, args.data(), static_cast<uint32_t>(args.size()));
    }
};
} // namespace

TEST_F(FunctionTest, DecoratedNamesDescribeHowEachTypeIsPassed)
{
    struct Case
    {
        const char* function;
        const char* decorated;
    };
    const Case cases[] = {
        {"SetVisible", "0.void SetVisible(0.bool)"},
        {"IsVisible", "0.bool IsVisible()"},
        {"GetPosition", "6.vec2 GetPosition()"},
        {"Nudge", "0.void Nudge(4.vec2)"},
        {"Show", "0.void Show()"}, // the call-info parameter is not an argument
        {"SetMode", "0.void SetMode(0.int32)"},
        {"GetMode", "0.int32 GetMode()"},
        {"SetLabel", "0.void SetLabel(6.string)"},
        {"SetTag", "0.void SetTag(0.string_view)"},
        {"SetNote", "0.void SetNote(18.char)"},
        {"Follow", "0.void Follow(32.CFnTestBase)"},
        {"GetFollowedRaw", "18.CFnTestBase GetFollowedRaw()"},
        {"SetClass", "0.void SetClass(0.CConstClassTypeInfoPtr)"},
        {"TakeList", "0.void TakeList(262.int32)"},
        {"Twice", "0.int32 Twice(0.int32)"},
        {"Sum10",
         "0.int32 Sum10(0.int32,0.int32,0.int32,0.int32,0.int32,0.int32,0.int32,0.int32,0.int32,0.int32)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.function);
        std::shared_ptr<CFunctionDef> function = Function(c.function);
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->GetDecoratedName(), c.decorated);
        const GUID expected = GenerateGuid("CFunctionDef", "CFnTestBase", c.decorated);
        EXPECT_TRUE(SameIdentity(function->GetGUID(), expected));
        EXPECT_EQ(function->GetGUID().Data1, 0u);
        EXPECT_EQ(CFnTestBase::GetStaticTypeInfo()->FindFunctionByDecoratedName(c.decorated), function);
    }
}

TEST_F(FunctionTest, DescriptorStateAndArgumentAccess)
{
    std::shared_ptr<CFunctionDef> isVisible = Function("IsVisible");
    std::shared_ptr<CFunctionDef> twice = Function("Twice");
    std::shared_ptr<CFunctionDef> setVisible = Function("SetVisible");
    EXPECT_TRUE(isVisible->IsConst());
    EXPECT_FALSE(isVisible->IsStatic());
    EXPECT_TRUE(twice->IsStatic());
    EXPECT_EQ(twice->GetScopeClass(), CFnTestBase::GetStaticTypeInfo());
    EXPECT_EQ(twice->GetFunctionFlags(), uint32_t(FF_CONSOLE));

    EXPECT_EQ(setVisible->GetArgsCount(), 1u);
    ASSERT_NE(setVisible->GetArgType(0), nullptr);
    EXPECT_EQ(setVisible->GetArgType(0)->ToString(), "0.bool");
    EXPECT_EQ(setVisible->GetArgType(1), nullptr);
    EXPECT_EQ(isVisible->GetArgType(0), nullptr);
    EXPECT_EQ(setVisible->GetArgName(0), nullptr);
    EXPECT_TRUE(setVisible->IsValid());
    EXPECT_LT(setVisible->GetSerialNumber(), isVisible->GetSerialNumber());

    auto derived = Create<CFnTestDerived>();
    auto other = Create<CFnTestOther>();
    EXPECT_TRUE(setVisible->CanCallOn(derived.get()));
    EXPECT_FALSE(setVisible->CanCallOn(other.get()));
    EXPECT_FALSE(setVisible->CanCallOn(nullptr));
}

TEST_F(FunctionTest, RootClassDeclaresBothLogOverloads)
{
    std::shared_ptr<CClassTypeInfo> root = CRttiClass::GetStaticTypeInfo();
    std::shared_ptr<CFunctionDef> plain = root->FindFunctionByDecoratedName("0.void log()");
    std::shared_ptr<CFunctionDef> text = root->FindFunctionByDecoratedName("0.void log(18.char)");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(plain->GetFunctionFlags(), uint32_t(FF_CONSOLE));
    EXPECT_EQ(text->GetFunctionFlags(), uint32_t(FF_CONSOLE));
    // The later declaration is found by name; the other by its signature.
    EXPECT_EQ(root->FindFunction("log"), text);
    EXPECT_EQ(root->FindFunction("log", plain->GetType()), plain);
    // Inherited by every class.
    EXPECT_EQ(CFnTestBase::GetStaticTypeInfo()->FindFunctionByDecoratedName("0.void log(18.char)"), text);

    auto object = Create<CFnTestBase>();
    test::ScopedLogCapture log;
    EXPECT_TRUE(object->CallFunction("log", {"hello"}, nullptr));
    EXPECT_TRUE(object->CallFunction("log", {}, nullptr));
    EXPECT_EQ(log.Count("Log for object '':"), 2u);
    EXPECT_FALSE(object->CallFunction("NoSuchFunction", {}, nullptr));
}

// A class with no function of its own answers exactly its super class's
// functions; a class's own declarations never reach its super class or its
// siblings.
TEST_F(FunctionTest, InheritedFunctionTablesStayPerClass)
{
    std::shared_ptr<CClassTypeInfo> root = CRttiClass::GetStaticTypeInfo();
    std::shared_ptr<CClassTypeInfo> base = CFnTestBase::GetStaticTypeInfo();
    std::shared_ptr<CClassTypeInfo> derived = CFnTestDerived::GetStaticTypeInfo();
    std::shared_ptr<CClassTypeInfo> other = CFnTestOther::GetStaticTypeInfo();

    EXPECT_EQ(derived->GetOwnFunctionsCount(), 0u);
    ASSERT_EQ(derived->GetFunctionsCount(), base->GetFunctionsCount());
    for (size_t i = 0; i < base->GetFunctionsCount(); ++i)
        EXPECT_EQ(derived->GetFunction(i), base->GetFunction(i)) << i;
    EXPECT_EQ(derived->FindFunction("Twice"), base->FindFunction("Twice"));
    const std::shared_ptr<CFunctionDef> twice = base->FindFunction("Twice");
    ASSERT_TRUE(twice);
    EXPECT_EQ(derived->FindFunctionByDecoratedName(twice->GetDecoratedName()), twice);

    // Inherited first, then the class's own, in declaration order.
    ASSERT_EQ(base->GetFunctionsCount(), root->GetFunctionsCount() + base->GetOwnFunctionsCount());
    for (size_t i = 0; i < root->GetFunctionsCount(); ++i)
        EXPECT_EQ(base->GetFunction(i), root->GetFunction(i)) << i;
    EXPECT_EQ(base->GetFunction(root->GetFunctionsCount()), base->GetOwnFunction(0));
    EXPECT_EQ(base->GetFunction(base->GetFunctionsCount()), nullptr);

    // What the classes below the root declare stays theirs.
    EXPECT_FALSE(root->FindFunction("Twice"));
    EXPECT_FALSE(root->FindFunction("Toggle"));
    EXPECT_FALSE(base->FindFunction("Toggle"));
    EXPECT_FALSE(other->FindFunction("Twice"));
    EXPECT_FALSE(root->FindFunctionByDecoratedName(twice->GetDecoratedName()));
    EXPECT_EQ(other->GetFunctionsCount(), root->GetFunctionsCount() + 1);
}

TEST_F(FunctionTest, EqualSignaturesShareOneInternedType)
{
    std::shared_ptr<CFunctionDef> setVisible = Function("SetVisible");
    std::shared_ptr<CFunctionDef> toggle = CFnTestOther::GetStaticTypeInfo()->FindFunction("Toggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(setVisible->GetType(), toggle->GetType());
    EXPECT_TRUE(setVisible->GetType()->IsEqual(toggle->GetType()));
    EXPECT_NE(setVisible->GetType(), Function("SetPosition")->GetType());
}

TEST_F(FunctionTest, EqualityAndCompatibilityOfFunctionTypes)
{
    const TypeReference v = Ref(0, GetTypeInfo<void>());
    const TypeReference b = Ref(0, GetTypeInfo<bool>());
    const TypeReference i = Ref(0, GetTypeInfo<int>());
    const TypeReference f = Ref(0, GetTypeInfo<float>());
    const TypeReference vec = Ref(0, GetTypeInfo<vec2>());
    const TypeReference vecRef = Ref(6, GetTypeInfo<vec2>());
    struct Case
    {
        const char* what;
        std::shared_ptr<CFunctionType> left;
        std::shared_ptr<CFunctionType> right;
        bool equal;
        bool compatible; // left->IsCompatible(right)
    };
    const Case cases[] = {
        {"void(vec2,bool) takes bool(vec2)", Signature(v, {vec, b}), Signature(b, {vec}), false, true},
        {"bool(vec2) vs void(vec2,bool)", Signature(b, {vec}), Signature(v, {vec, b}), false, false},
        {"bool() vs bool()", Signature(b, {}), Signature(b, {}), true, true},
        {"bool() vs int32()", Signature(b, {}), Signature(i, {}), false, false},
        {"int32() vs bool()", Signature(i, {}), Signature(b, {}), false, false},
        {"void(int32,vec2) takes void(int32)", Signature(v, {i, vec}), Signature(v, {i}), false, true},
        {"void(int32) vs void(int32,vec2)", Signature(v, {i}), Signature(v, {i, vec}), false, false},
        {"void(int32) takes int32(int32)", Signature(v, {i}), Signature(i, {i}), false, true},
        {"float(int32) vs int32(int32)", Signature(f, {i}), Signature(i, {i}), false, false},
        {"void(6.vec2) vs void(0.vec2)", Signature(v, {vecRef}), Signature(v, {vec}), false, false},
        {"void(0.vec2) vs void(6.vec2)", Signature(v, {vec}), Signature(v, {vecRef}), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.left, nullptr);
        ASSERT_NE(c.right, nullptr);
        EXPECT_EQ(c.left->IsEqual(c.right), c.equal);
        EXPECT_EQ(c.left->IsCompatible(c.right), c.compatible);
    }
    EXPECT_FALSE(Signature(v, {})->IsEqual(nullptr));
    EXPECT_FALSE(Signature(v, {})->IsCompatible(nullptr));
}

TEST_F(FunctionTest, HashFeedIgnoresTypeNumbers)
{
    const auto digest = [](const CFunctionType& type)
    {
        Util::Hash64 hasher;
        type.UpdateHash(hasher);
        return hasher.Digest();
    };
    const TypeReference v = Ref(0, GetTypeInfo<void>());
    auto withInt = Signature(v, {Ref(0, GetTypeInfo<int>())});
    auto withFloat = Signature(v, {Ref(0, GetTypeInfo<float>())});
    auto withRef = Signature(v, {Ref(6, GetTypeInfo<float>())});
    EXPECT_EQ(digest(*withInt), digest(*withFloat));
    EXPECT_NE(digest(*withInt), digest(*withRef));
    EXPECT_EQ(withInt->GetSignature().m_Hash, CFunctionType::ComputeHash(withInt->GetSignature()));
}

TEST_F(FunctionTest, ComparisonsNeverReadPastTheTenArgumentSlots)
{
    // A record whose count is damaged beyond the ten slots it has.
    SFunctionSignature damaged = Signature(Ref(0, GetTypeInfo<void>()), {})->GetSignature();
    damaged.m_ArgsCount = 0xFFFFFFFFu;
    damaged.m_Hash = CFunctionType::ComputeHash(damaged);
    auto broken = std::make_shared<CFunctionType>(damaged);
    auto copy = std::make_shared<CFunctionType>(damaged);
    test::ScopedLogCapture log;
    EXPECT_TRUE(copy->IsEqual(broken));
    EXPECT_TRUE(copy->IsCompatible(broken));
    Util::Hash64 hasher;
    broken->UpdateHash(hasher);
    EXPECT_GE(log.Count("ASSERTION FAILED: right.m_ArgsCount <= 10"), 1u);
}

TEST_F(FunctionTest, CallReachesTheBoundFunction)
{
    auto object = Create<CFnTestBase>();
    auto sender = Create<CFnTestOther>();
    SEventCallInfo info;
    info.m_Sender = sender;

    bool visible = true;
    void* setList[] = {&info, &visible};
    Typed<void>("SetVisible")->Call(2, setList, object.get());
    EXPECT_TRUE(object->m_Visible);

    // Extra entries are ignored.
    void* askList[] = {&info, &visible};
    EXPECT_TRUE(Typed<bool>("IsVisible")->Call(2, askList, object.get()));

    // A modifiable reference reaches the caller's value.
    vec2 position{1.0f, 2.0f};
    void* nudgeList[] = {&info, &position};
    Typed<void>("Nudge")->Call(2, nudgeList, object.get());
    EXPECT_FLOAT_EQ(position.x, 2.0f);

    // Entry 0 reaches a call-info parameter.
    void* showList[] = {&info};
    Typed<void>("Show")->Call(1, showList, object.get());
    EXPECT_EQ(object->m_Sender, sender);

    int values[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    void* sumList[11] = {&info};
    for (int i = 0; i < 10; ++i)
        sumList[i + 1] = &values[i];
    // Each argument lands in its own position: weights 1..10, the last value 2.
    EXPECT_EQ(Typed<int>("Sum10")->Call(11, sumList, object.get()), 45 + 10 * 2);

    // Static functions ignore the object.
    int seven = 7;
    void* twiceList[] = {&info, &seven};
    EXPECT_EQ(Typed<int>("Twice")->Call(2, twiceList, nullptr), 14);
}

TEST_F(FunctionTest, VirtualMethodRunsTheOverride)
{
    auto base = Create<CFnTestBase>();
    auto derived = Create<CFnTestDerived>();
    SEventCallInfo info;
    void* list[] = {&info};
    CFunctionDefImplBase<int>* describe = Typed<int>("Describe");
    EXPECT_EQ(describe->Call(1, list, base.get()), 1);
    EXPECT_EQ(describe->Call(1, list, derived.get()), 2);
}

TEST_F(FunctionTest, CallWithViolatedPreconditionsCallsNothing)
{
    auto object = Create<CFnTestBase>();
    auto other = Create<CFnTestOther>();
    object->m_Position = vec2{3.0f, 4.0f};
    SEventCallInfo info;
    bool visible = true;
    void* list[] = {&info, &visible};
    void* withNullEntry[] = {&info, nullptr};
    CFunctionDefImplBase<void>* setVisible = Typed<void>("SetVisible");
    test::ScopedLogCapture log;

    setVisible->Call(1, list, object.get());          // too few entries
    setVisible->Call(2, nullptr, object.get());       // no list
    setVisible->Call(2, withNullEntry, object.get()); // no value
    setVisible->Call(2, list, nullptr);               // no object
    setVisible->Call(2, list, other.get());           // object of another class
    EXPECT_EQ(object->m_Calls, 0);
    EXPECT_FALSE(other->m_On);
    EXPECT_EQ(
        log.Count("ASSERTION FAILED: false && \"ArgsC > sizeof...(Args) && pFun && pClassMem && pArgsList\""),
        5u);

    // Failed calls answer a value-initialised result, references included.
    EXPECT_EQ(Typed<int>("Sum10")->Call(3, list, object.get()), 0);
    EXPECT_EQ(Typed<const vec2&>("GetPosition")->Call(1, list, nullptr), vec2());
    EXPECT_EQ(Typed<const vec2&>("GetPosition")->Call(1, list, object.get()), (vec2{3.0f, 4.0f}));
    EXPECT_EQ(Typed<int>("Twice")->Call(1, list, nullptr), 0);
}

TEST_F(FunctionTest, ExecCallParsesTextArguments)
{
    auto object = Create<CFnTestBase>();
    auto followed = Create<CFnTestDerived>();

    EXPECT_TRUE(Function("SetPosition")->ExecCall({"10:20"}, object.get(), nullptr));
    EXPECT_EQ(object->m_Position, (vec2{10.0f, 20.0f}));
    // No text conversion refuses a call: an unreadable point is 0:0.
    for (const char* bad : {"abc", "10", "10:x"})
    {
        SCOPED_TRACE(bad);
        object->m_Position = vec2{10.0f, 20.0f};
        EXPECT_TRUE(Function("SetPosition")->ExecCall({bad}, object.get(), nullptr));
        EXPECT_EQ(object->m_Position, vec2());
    }

    EXPECT_TRUE(Function("SetVisible")->ExecCall({"  TRUE"}, object.get(), nullptr));
    EXPECT_TRUE(object->m_Visible);
    // An unreadable bool is false.
    EXPECT_TRUE(Function("SetVisible")->ExecCall({"maybe"}, object.get(), nullptr));
    EXPECT_FALSE(object->m_Visible);

    EXPECT_TRUE(Function("SetMode")->ExecCall({"0x7"}, object.get(), nullptr));
    EXPECT_EQ(object->m_Mode, EFnTestMode::Blink);
    EXPECT_TRUE(Function("SetLabel")->ExecCall({"hello", "ignored"}, object.get(), nullptr));
    EXPECT_EQ(object->m_Label, "hello");
    EXPECT_TRUE(Function("SetTag")->ExecCall({"tag"}, object.get(), nullptr));
    EXPECT_EQ(object->m_Label, "tag!");
    EXPECT_TRUE(Function("SetNote")->ExecCall({"note"}, object.get(), nullptr));
    EXPECT_EQ(object->m_Label, "note");

    // Objects by GUID text: an unknown GUID gives an empty pointer.
    EXPECT_TRUE(Function("Follow")->ExecCall({GuidToString(followed->GetGUID())}, object.get(), nullptr));
    EXPECT_EQ(object->m_Followed, followed);
    EXPECT_TRUE(Function("Follow")->ExecCall({"1:2:3:4:5:6:7:8:9:10:11"}, object.get(), nullptr));
    EXPECT_EQ(object->m_Followed, nullptr);

    EXPECT_TRUE(Function("SetClass")->ExecCall({"CFnTestDerived"}, object.get(), nullptr));
    EXPECT_EQ(object->m_Class, CFnTestDerived::GetStaticTypeInfo());

    EXPECT_TRUE(Function("Twice")->ExecCall({"21"}, nullptr, nullptr));
    // No text form for a vector argument: refused.
    EXPECT_FALSE(Function("TakeList")->ExecCall({"1"}, object.get(), nullptr));
}

TEST_F(FunctionTest, ExecCallRefusesBeforeCalling)
{
    auto object = Create<CFnTestBase>();
    auto other = Create<CFnTestOther>();
    EXPECT_FALSE(Function("Secret")->ExecCall({}, object.get(), nullptr)); // not admitted to the console
    EXPECT_FALSE(Function("SetVisible")->ExecCall({}, object.get(), nullptr));
    EXPECT_FALSE(Function("SetVisible")->ExecCall({"1"}, other.get(), nullptr));
    EXPECT_FALSE(Function("SetVisible")->ExecCall({"1"}, nullptr, nullptr));
    EXPECT_EQ(object->m_Calls, 0);
    // A script-callable function is admitted too.
    std::string result;
    EXPECT_TRUE(Function("Describe")->ExecCall({}, object.get(), &result));
    EXPECT_EQ(result, "1");
}

TEST_F(FunctionTest, ExecCallResultTexts)
{
    auto object = Create<CFnTestBase>();
    auto followed = Create<CFnTestBase>();
    object->m_Followed = followed;
    object->m_Count = 3000000000u;
    object->m_Position = vec2{1.5f, -2.0f};
    object->m_Visible = true;
    object->m_Mode = EFnTestMode::On;
    object->m_Label = "label";
    struct Case
    {
        const char* function;
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"GetCount", {}, "-1294967296"}, // uint32 prints its bits as a signed number
        {"GetPosition", {}, "1.5:-2"},
        {"IsVisible", {}, "1"},
        {"GetMode", {}, "1"},
        {"GetLabel", {}, "label"},
        {"Twice", {"0x10"}, "32"},
        {"GetTint", {}, "0.5:1:0:1"},
        {"GetFollowed", {}, GuidToString(followed->GetGUID())},
        {"GetFollowedRaw", {}, GuidToString(followed->GetGUID())},
        {"SetVisible", {"0"}, "unchanged"}, // void
        {"GetRatio", {}, "unchanged"},      // no text form for double
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.function);
        std::string result = "unchanged";
        EXPECT_TRUE(Function(c.function)->ExecCall(c.arguments, object.get(), &result));
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(FunctionTest, CallerFollowsItsTargetByGuid)
{
    const VELL_GUID guid = NextGuid();
    auto first = Create<CFnTestBase>(guid);
    FunctionBase function;
    EXPECT_TRUE(function.IsEmpty());
    EXPECT_EQ(function.GetFunctionName(), "");
    EXPECT_TRUE(function.GetTarget().IsEmpty());
    ASSERT_TRUE(Function("SetVisible")->MakeFunction(&function, guid));
    EXPECT_FALSE(function.IsEmpty());
    EXPECT_EQ(function.GetFunctionName(), "SetVisible");
    EXPECT_EQ(function.GetFunctionDef(), Function("SetVisible"));
    EXPECT_TRUE(SameRecord(function.GetTarget(), guid));

    SEventCallInfo info;
    bool visible = true;
    void* list[] = {&info, &visible};
    EXPECT_TRUE(function.IsValid());
    EXPECT_TRUE(function.CallNoReturn(2, list));
    EXPECT_TRUE(first->m_Visible);

    // The target is destroyed: the caller stays, but is not valid.
    first.reset();
    EXPECT_FALSE(function.IsValid());
    EXPECT_FALSE(function.CallNoReturn(2, list));

    // Another object under the same GUID is called from now on.
    auto second = Create<CFnTestDerived>(guid);
    EXPECT_TRUE(function.IsValid());
    EXPECT_TRUE(function.CallNoReturn(2, list));
    EXPECT_TRUE(second->m_Visible);

    // An object of a class outside the function's class is no target.
    second.reset();
    auto other = Create<CFnTestOther>(guid);
    EXPECT_FALSE(function.IsValid());
    EXPECT_FALSE(function.CallNoReturn(2, list));
}

TEST_F(FunctionTest, TypedCallerReturnsResults)
{
    const VELL_GUID guid = NextGuid();
    auto object = Create<CFnTestDerived>(guid);
    FunctionBase function;
    ASSERT_TRUE(Function("Describe")->MakeFunction(&function, guid));
    auto* caller = dynamic_cast<CallerTmp<int>*>(function.GetCaller());
    ASSERT_NE(caller, nullptr);
    SEventCallInfo info;
    void* list[] = {&info};
    EXPECT_EQ(caller->Call(1, list), 2);
    object.reset();
    test::ScopedLogCapture log;
    EXPECT_EQ(caller->Call(1, list), 0);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(FunctionTest, RefusedCallersAreNotAdopted)
{
    EXPECT_FALSE(Function("SetVisible")->MakeFunction(nullptr, NextGuid()));
    // A reference that expects (vec2) arguments refuses a function taking a bool.
    std::shared_ptr<CFunctionType> expected = Function("SetPosition")->GetType();
    FunctionBase function(expected);
    EXPECT_FALSE(Function("SetVisible")->MakeFunction(&function, NextGuid()));
    EXPECT_TRUE(function.IsEmpty());
    // Fewer leading arguments are fine.
    EXPECT_TRUE(Function("Secret")->MakeFunction(&function, NextGuid()));
    EXPECT_FALSE(function.ConnectCaller(nullptr));
    EXPECT_EQ(function.GetFunctionName(), "Secret");
}
} // namespace ox
