#include "RTTI/FunctionCaller.h"

#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"

namespace ox
{
CallerBase::~CallerBase() = default;

std::shared_ptr<CFunctionDef> CallerBase::GetFunctionDef() const
{
    return nullptr;
}

std::shared_ptr<CFunctionType> CallerBase::GetType() const
{
    std::shared_ptr<CFunctionDef> function = GetFunctionDef();
    return function ? function->GetType() : nullptr;
}

VELL_GUID CallerBase::GetTarget() const
{
    return VELL_GUID();
}

void CallerBase::SetTarget(const VELL_GUID&) {}

bool CallerBase::IsValid() const
{
    return false;
}

bool CallerBase::HasFunction() const
{
    return false;
}

bool CallerBase::CallNoReturn(int64_t, void**)
{
    return false;
}

std::shared_ptr<CRttiClass> rtti::FindCallTarget(const CFunctionDef* function, const VELL_GUID& target)
{
    if (!function)
        return nullptr;
    std::shared_ptr<CRttiClass> object = ObjectTable::Find(target);
    if (!object || !function->CanCallOn(object.get()))
        return nullptr;
    return object;
}
} // namespace ox
