#include "FunctionInfo/Function.h"

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionCaller.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"
#include "Utilities/Log.h"

namespace ox
{
FunctionBase::FunctionBase() = default;

FunctionBase::FunctionBase(std::shared_ptr<CFunctionType> expectedType)
    : m_pExpectedType(std::move(expectedType))
{
}

FunctionBase::~FunctionBase() = default;

bool FunctionBase::ConnectCaller(std::unique_ptr<CallerBase> caller)
{
    if (!caller || !caller->HasFunction())
        return false;
    // A trigger passes all of its arguments: the function must take a leading
    // part of them, or it would read past the argument list.
    if (m_pExpectedType && !m_pExpectedType->IsCompatible(caller->GetType()))
        return false;
    m_pCaller = std::move(caller);
    return true;
}

bool FunctionBase::BindLoaded(const std::shared_ptr<CFunctionDef>& function, const VELL_GUID& target)
{
    if (!function)
        return false;
    std::shared_ptr<CRttiClass> object = ObjectTable::Find(target);
    if (object && !function->CanCallOn(object.get()))
    {
        CClassTypeInfo* scope = function->GetScopeClassUnsafe();
        OX_LOG_WARNING("ox::FunctionBase::BindLoaded", 0,
                       "Function %s of class %s can't be called on %s - skipped", function->GetName().c_str(),
                       scope ? scope->GetName().c_str() : "", object->GetClassName());
        return false;
    }
    // A refused binding (a function that does not suit the expected
    // signature) leaves the reference empty.
    return function->MakeFunction(this, target);
}

void FunctionBase::Reset()
{
    m_pCaller.reset();
}

bool FunctionBase::IsEmpty() const
{
    return !m_pCaller || !m_pCaller->HasFunction();
}

std::shared_ptr<CFunctionDef> FunctionBase::GetFunctionDef() const
{
    return m_pCaller ? m_pCaller->GetFunctionDef() : nullptr;
}

std::string FunctionBase::GetFunctionName() const
{
    std::shared_ptr<CFunctionDef> function = GetFunctionDef();
    return function ? function->GetName() : std::string();
}

VELL_GUID FunctionBase::GetTarget() const
{
    return m_pCaller ? m_pCaller->GetTarget() : VELL_GUID();
}

bool FunctionBase::IsValid() const
{
    return m_pCaller && m_pCaller->IsValid();
}

bool FunctionBase::CallNoReturn(int64_t count, void** list)
{
    return m_pCaller && m_pCaller->CallNoReturn(count, list);
}
} // namespace ox
