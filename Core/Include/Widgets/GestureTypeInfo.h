#pragma once

// Type descriptions of the gesture records that widget triggers and script
// functions pass by pointer (void(SDragGestureEventInfo*) and the like).
// Include it before declaring such a trigger or function.

#include "Input/GestureTypes.h"
#include "RTTI/TypeInfo.h"

namespace ox
{
template <> std::shared_ptr<CTypeInfo> GetTypeInfo<SDragGestureEventInfo>();
template <> CTypeInfo* GetTypeInfoRaw<SDragGestureEventInfo>();
template <> std::shared_ptr<CTypeInfo> GetTypeInfo<SGrabGestureEventInfo>();
template <> CTypeInfo* GetTypeInfoRaw<SGrabGestureEventInfo>();
} // namespace ox
