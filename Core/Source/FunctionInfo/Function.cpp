#include "FunctionInfo/Function.h"

#include "RTTI/FunctionCaller.h"
#include "RTTI/FunctionTypeInfo.h"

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
