#pragma once

// Bound callers: a function descriptor together with the GUID of the object it
// is called on. A caller finds its target in the object table at every call,
// so it survives the target being destroyed and another object being
// registered under the same GUID. Function references (FunctionInfo/Function.h)
// own one caller each; descriptors make them in MakeFunction.

#include "RTTI/FunctionTypeInfo.h"
#include "Utilities/Log.h"
#include "Utilities/VellGuid.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace ox
{
class CRttiClass;
class CFunctionType;
template <class R> class CFunctionDefImplBase;

class CallerBase
{
public:
    CallerBase() = default;
    virtual ~CallerBase();
    CallerBase(const CallerBase&) = delete;
    CallerBase& operator=(const CallerBase&) = delete;

    // The descriptor (empty without one).
    virtual std::shared_ptr<CFunctionDef> GetFunctionDef() const;
    // The descriptor's function type, empty without a descriptor.
    virtual std::shared_ptr<CFunctionType> GetType() const;
    virtual VELL_GUID GetTarget() const;
    virtual void SetTarget(const VELL_GUID& target);
    // A descriptor is set and its target lives and is of the descriptor's class.
    virtual bool IsValid() const;
    virtual bool HasFunction() const;
    // Calls the function on the target with an argument list (entry 0 the
    // SEventCallInfo) and drops the result. False, and nothing called, when
    // the caller is not valid (bound callers report that as an assertion).
    virtual bool CallNoReturn(int64_t count, void** list);
};

template <class R> class CallerTmp : public CallerBase
{
public:
    // Calls and returns the result; a value-initialised result when the
    // caller is not valid.
    virtual R Call(int64_t count, void** list) = 0;
};

namespace rtti
{
// The live object of that GUID when the function can be called on it.
std::shared_ptr<CRttiClass> FindCallTarget(const CFunctionDef* function, const VELL_GUID& target);

// What a call answers when it cannot be made: a value-initialised result, or
// for a reference result a per-thread value-initialised object.
template <class R> R FallbackResult()
{
    if constexpr (std::is_void_v<R>)
    {
        return;
    }
    else if constexpr (std::is_reference_v<R>)
    {
        static thread_local std::remove_cvref_t<R> s_Fallback{};
        s_Fallback = std::remove_cvref_t<R>{};
        return s_Fallback;
    }
    else
    {
        return R{};
    }
}
} // namespace rtti

// The caller of one descriptor with return type R. Its target is any object
// of the descriptor's scope class: one caller class per return type, the
// class test made against the descriptor.
template <class R> class CBoundCaller final : public CallerTmp<R>
{
public:
    CBoundCaller(CFunctionDefImplBase<R>* function, const VELL_GUID& target)
        : m_Target(target), m_pInfo(function)
    {
    }

    std::shared_ptr<CFunctionDef> GetFunctionDef() const override
    {
        return m_pInfo ? Info()->GetSelf() : nullptr;
    }
    VELL_GUID GetTarget() const override { return m_Target; }
    void SetTarget(const VELL_GUID& target) override { m_Target = target; }
    bool IsValid() const override { return rtti::FindCallTarget(Info(), m_Target) != nullptr; }
    bool HasFunction() const override { return m_pInfo != nullptr; }

    bool CallNoReturn(int64_t count, void** list) override
    {
        std::shared_ptr<CRttiClass> target = rtti::FindCallTarget(Info(), m_Target);
        if (!target)
        {
            // Reported, and nothing is called without a target of the class.
            OX_ASSERT(!!m_pInfo && target && "!!m_pInfo && pClass");
            return false;
        }
        m_pInfo->Call(count, list, target.get());
        return true;
    }

    R Call(int64_t count, void** list) override
    {
        std::shared_ptr<CRttiClass> target = rtti::FindCallTarget(Info(), m_Target);
        if (!target)
        {
            OX_ASSERT(!!m_pInfo && target && "no function, or no target of its class");
            return rtti::FallbackResult<R>();
        }
        return m_pInfo->Call(count, list, target.get());
    }

private:
    const CFunctionDef* Info() const { return m_pInfo; }

    VELL_GUID m_Target;
    // Descriptors live as long as their class.
    CFunctionDefImplBase<R>* m_pInfo = nullptr;
};
} // namespace ox
