#pragma once

// The typed function descriptors: one CFunctionDefImpl<Sig> per bound native
// signature. Sig is the type of the bound function: a member function of a
// reflected class (const or not; a virtual one is called virtually) or a plain
// static function, with at most ten script-visible arguments. A first
// parameter of type const SEventCallInfo& receives entry 0 of the argument
// list and is not a script-visible argument. A forwarding function stands for
// a member function whose declared signature differs from the native one (or
// that names a class of a higher module): its first parameter is the object,
// a const reference for a const member.
//
//     type->AddFunction(ox::MakeFunctionDef("SetVisible", &CFoo::SetVisible, ox::FF_CONSOLE));
//     type->AddFunction(ox::MakeForwardingFunctionDef("MoveTo", &ForwardMoveTo, 0));

#include "FunctionInfo/Function.h"
#include "RTTI/CallArguments.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionCaller.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/TypeReferenceOf.h"
#include "Utilities/Log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ox
{
// Descriptors with return type R: calls with an argument list.
template <class R> class CFunctionDefImplBase : public CFunctionDef
{
public:
    using CFunctionDef::CFunctionDef;

    // Entry 0 of arguments is the SEventCallInfo, entries 1..n the argument
    // values; argsCount counts entry 0. A call whose preconditions fail (too
    // few entries, a null list or entry, no bound function, for a member
    // function an object that is null or not of the class) is asserted and
    // answers a value-initialised result without calling anything.
    virtual R Call(int64_t argsCount, void** arguments, CRttiClass* object) = 0;

    void CallNoReturn(int64_t argsCount, void** arguments, CRttiClass* object) final
    {
        Call(argsCount, arguments, object);
    }
};

namespace rtti
{
// The root class's two "log" functions; its declaration callback runs it.
bool DeclareRootFunctions(const std::shared_ptr<CClassTypeInfo>& type);

template <class F> struct TFunctionTraits;
template <class Ret, class C, class... A> struct TFunctionTraits<Ret (C::*)(A...)>
{
    using R = Ret;
    using Class = C;
    using Params = std::tuple<A...>;
    static constexpr uint32_t kState = 0;
};
template <class Ret, class C, class... A> struct TFunctionTraits<Ret (C::*)(A...) const>
{
    using R = Ret;
    using Class = C;
    using Params = std::tuple<A...>;
    static constexpr uint32_t kState = FSF_CONST;
};
template <class Ret, class... A> struct TFunctionTraits<Ret (*)(A...)>
{
    using R = Ret;
    using Class = void;
    using Params = std::tuple<A...>;
    static constexpr uint32_t kState = FSF_STATIC;
};

// A forwarding function declared as a member function of the class of its
// first parameter.
template <class F> struct TForwarder
{
    F m_pFunction = nullptr;
    explicit operator bool() const { return m_pFunction != nullptr; }
};
template <class Ret, class Obj, class... A> struct TFunctionTraits<TForwarder<Ret (*)(Obj&, A...)>>
{
    using R = Ret;
    using Class = std::remove_const_t<Obj>;
    using Params = std::tuple<A...>;
    static constexpr uint32_t kState = std::is_const_v<Obj> ? uint32_t(FSF_CONST) : 0u;
};
template <class F> constexpr bool kIsForwarder = false;
template <class F> constexpr bool kIsForwarder<TForwarder<F>> = true;

template <class Params> constexpr bool kTakesCallInfo = false;
template <class First, class... Rest>
constexpr bool kTakesCallInfo<std::tuple<First, Rest...>> = std::is_same_v<First, const SEventCallInfo&>;

// An argument list entry points at an object of the parameter's own form.
template <class P> std::remove_cvref_t<P>& ArgFrom(void* entry)
{
    return *static_cast<std::remove_cvref_t<P>*>(entry);
}

// One argument of a console call: read from text and kept for the call.
template <class P> class TTextArg
{
    using V = std::remove_cvref_t<P>;
    using E = typename TSharedElement<V>::type;
    // An object passed by reference is held while the call runs.
    using S = std::conditional_t<kIsReflectedClass<V>, std::shared_ptr<CRttiClass>, V>;

public:
    bool Parse(const std::string& text)
    {
        if constexpr (kIsReflectedClass<V>)
        {
            m_Value = FindCallObject(text, V::GetStaticTypeInfoRaw());
            return m_Value != nullptr;
        }
        else if constexpr (kIsReflectedClass<E>)
        {
            m_Value = std::static_pointer_cast<E>(FindCallObject(text, E::GetStaticTypeInfoRaw()));
            return true;
        }
        else if constexpr (std::is_enum_v<V>)
        {
            int32_t number = 0;
            ParseCallArgument(text, number);
            m_Value = static_cast<V>(number);
            return true;
        }
        else if constexpr (requires(V & value) { ParseCallArgument(text, value); })
        {
            return ParseCallArgument(text, m_Value);
        }
        else
        {
            return false; // no text form for this parameter type
        }
    }

    void* Entry()
    {
        if constexpr (kIsReflectedClass<V>)
            return m_Value.get();
        else
            return &m_Value;
    }

private:
    S m_Value{};
};

template <class V> void FormatResult(const V& value, std::string& out)
{
    if constexpr (std::is_enum_v<V>)
        FormatCallResult(static_cast<int32_t>(value), out);
    else if constexpr (kIsReflectedClass<typename TSharedElement<V>::type>)
        FormatCallObject(value.get(), out);
    else if constexpr (std::is_pointer_v<V> && kIsReflectedClass<std::remove_pointer_t<V>>)
        FormatCallObject(value, out);
    else if constexpr (kIsReflectedClass<V>)
        FormatCallObject(&value, out);
    else if constexpr (requires { FormatCallResult(value, out); })
        FormatCallResult(value, out);
    // Other types have no result text: the text stays as it was.
}
} // namespace rtti

template <class Sig>
class CFunctionDefImpl final : public CFunctionDefImplBase<typename rtti::TFunctionTraits<Sig>::R>
{
    using Traits = rtti::TFunctionTraits<Sig>;

public:
    using R = typename Traits::R;
    using C = typename Traits::Class;
    using Params = typename Traits::Params;
    static constexpr bool kStatic = (Traits::kState & FSF_STATIC) != 0;
    static constexpr bool kTakesInfo = rtti::kTakesCallInfo<Params>;
    static constexpr size_t kFirst = kTakesInfo ? 1 : 0;
    static constexpr uint32_t kArgs = static_cast<uint32_t>(std::tuple_size_v<Params> - kFirst);
    static_assert(kArgs <= SFunctionSignature::kMaxArgs, "at most 10 script-visible arguments");
    static_assert(kStatic || rtti::kIsReflectedClass<C>, "member functions of reflected classes only");
    static_assert(!std::is_reference_v<R> || !rtti::kIsReflectedClass<std::remove_reference_t<R>>,
                  "return reflected objects by pointer or shared pointer");

    CFunctionDefImpl(const char* name, Sig function, uint32_t flags)
        : CFunctionDefImplBase<R>(name, flags), m_pFun(function)
    {
    }

    // The descriptor, held by a shared pointer with its self pointer set.
    static std::shared_ptr<CFunctionDefImpl> CreateNew(const char* name, Sig function, uint32_t flags)
    {
        auto def = std::make_shared<CFunctionDefImpl>(name, function, flags);
        def->SetSelf(def);
        return def;
    }

    bool InitDef(const std::shared_ptr<CClassTypeInfo>& owner) override
    {
        if (this->IsInitialized())
            return true;
        this->m_RetType = rtti::MakeTypeReference<R>();
        FillArgTypes(std::make_index_sequence<kArgs>());
        std::shared_ptr<CClassTypeInfo> scope;
        if constexpr (!kStatic)
            scope = C::GetStaticTypeInfo();
        return this->CompleteInitDef(owner, scope, Traits::kState, m_ArgTypes, kArgs);
    }

    R Call(int64_t argsCount, void** arguments, CRttiClass* object) override
    {
        OX_ASSERT(this->IsInitialized());
        if (!CanInvoke(argsCount, arguments, object))
        {
            if constexpr (kStatic)
                OX_ASSERT(false && "ArgsC > sizeof...(Args) && pFun && pArgsList");
            else
                OX_ASSERT(false && "ArgsC > sizeof...(Args) && pFun && pClassMem && pArgsList");
            return rtti::FallbackResult<R>();
        }
        return Invoke(arguments, object, std::make_index_sequence<kArgs>());
    }

    bool ExecCall(const std::vector<std::string>& texts, CRttiClass* object, std::string* result) override
    {
        OX_ASSERT(this->IsInitialized());
        if ((this->m_FunctionFlags & (FF_CONSOLE | FF_SCRIPT_CALLABLE)) == 0 || texts.size() < kArgs)
            return false;
        if constexpr (!kStatic)
        {
            if (!this->CanCallOn(object))
                return false;
        }
        return ExecWith(texts, object, result, std::make_index_sequence<kArgs>());
    }

    bool MakeFunction(FunctionBase* function, const VELL_GUID& target) override
    {
        OX_ASSERT(this->IsInitialized());
        if (!function)
            return false;
        // A refused caller is destroyed with the argument.
        return function->ConnectCaller(std::make_unique<CBoundCaller<R>>(this, target));
    }

private:
    template <size_t I> using Arg = std::tuple_element_t<I + kFirst, Params>;

    template <size_t... I> void FillArgTypes(std::index_sequence<I...>)
    {
        ((m_ArgTypes[I] = rtti::MakeTypeReference<Arg<I>>()), ...);
    }

    bool CanInvoke(int64_t argsCount, void** arguments, [[maybe_unused]] CRttiClass* object) const
    {
        if (argsCount <= static_cast<int64_t>(kArgs) || !arguments || !m_pFun)
            return false;
        for (uint32_t i = kTakesInfo ? 0 : 1; i <= kArgs; ++i)
        {
            if (!arguments[i])
                return false;
        }
        if constexpr (!kStatic)
        {
            if (!object || !object->IsType(this->m_pScopeClassUnsafe))
                return false;
        }
        return true;
    }

    template <size_t... I>
    R Invoke([[maybe_unused]] void** arguments, [[maybe_unused]] CRttiClass* object,
             std::index_sequence<I...>)
    {
        if constexpr (kStatic)
        {
            if constexpr (kTakesInfo)
                return m_pFun(*static_cast<const SEventCallInfo*>(arguments[0]),
                              rtti::ArgFrom<Arg<I>>(arguments[I + 1])...);
            else
                return m_pFun(rtti::ArgFrom<Arg<I>>(arguments[I + 1])...);
        }
        else if constexpr (rtti::kIsForwarder<Sig>)
        {
            C& self = *static_cast<C*>(object);
            if constexpr (kTakesInfo)
                return m_pFun.m_pFunction(self, *static_cast<const SEventCallInfo*>(arguments[0]),
                                          rtti::ArgFrom<Arg<I>>(arguments[I + 1])...);
            else
                return m_pFun.m_pFunction(self, rtti::ArgFrom<Arg<I>>(arguments[I + 1])...);
        }
        else
        {
            C* self = static_cast<C*>(object);
            if constexpr (kTakesInfo)
                return (self->*m_pFun)(*static_cast<const SEventCallInfo*>(arguments[0]),
                                       rtti::ArgFrom<Arg<I>>(arguments[I + 1])...);
            else
                return (self->*m_pFun)(rtti::ArgFrom<Arg<I>>(arguments[I + 1])...);
        }
    }

    template <size_t I, class Slot> bool ReadArg(Slot& slot, const std::vector<std::string>& texts) const
    {
        if (slot.Parse(texts[I]))
            return true;
        rtti::ReportUnreadableArgument(this->m_Name, static_cast<uint32_t>(I), texts[I]);
        return false;
    }

    template <size_t... I>
    bool ExecWith([[maybe_unused]] const std::vector<std::string>& texts, CRttiClass* object,
                  [[maybe_unused]] std::string* result, std::index_sequence<I...>)
    {
        [[maybe_unused]] std::tuple<rtti::TTextArg<Arg<I>>...> slots;
        if (!(ReadArg<I>(std::get<I>(slots), texts) && ...))
            return false;
        SEventCallInfo info;
        if (object)
            info.m_Sender = object->GetWeakSelf();
        void* list[kArgs + 1] = {&info, std::get<I>(slots).Entry()...};
        if constexpr (std::is_void_v<R>)
        {
            Call(kArgs + 1, list, object);
        }
        else
        {
            decltype(auto) value = Call(kArgs + 1, list, object);
            if (result)
                rtti::FormatResult<std::remove_cvref_t<R>>(value, *result);
        }
        return true;
    }

    Sig m_pFun;
    // One spare entry, so that the storage is never empty.
    TypeReference m_ArgTypes[kArgs + 1];
};

// The descriptor of a bound function under its script name.
template <class F>
std::shared_ptr<CFunctionDef> MakeFunctionDef(const char* name, F function, uint32_t flags = 0)
{
    return CFunctionDefImpl<F>::CreateNew(name, function, flags);
}

// The descriptor of a forwarding function, declared as a member function of
// the class of its first parameter (const when that is a const reference).
template <class Ret, class Obj, class... A>
std::shared_ptr<CFunctionDef> MakeForwardingFunctionDef(const char* name, Ret (*function)(Obj&, A...),
                                                        uint32_t flags = 0)
{
    using Sig = rtti::TForwarder<Ret (*)(Obj&, A...)>;
    return CFunctionDefImpl<Sig>::CreateNew(name, Sig{function}, flags);
}
} // namespace ox
