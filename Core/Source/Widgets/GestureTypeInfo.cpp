#include "Widgets/GestureTypeInfo.h"

namespace ox
{
// Records passed by pointer only: no value kind of their own.
#define OX_GESTURE_TYPE(T, Name)                                                                             \
    template <> std::shared_ptr<CTypeInfo> GetTypeInfo<T>()                                                  \
    {                                                                                                        \
        static const std::shared_ptr<CTypeInfo> type = MakeTypeInfo(                                         \
            Name, static_cast<uint16_t>(sizeof(T)), static_cast<uint16_t>(alignof(T)), BT_NONE, 0);          \
        return type;                                                                                         \
    }                                                                                                        \
    template <> CTypeInfo* GetTypeInfoRaw<T>()                                                               \
    {                                                                                                        \
        static CTypeInfo* const raw = GetTypeInfo<T>().get();                                                \
        return raw;                                                                                          \
    }
OX_GESTURE_TYPE(SDragGestureEventInfo, "SDragGestureEventInfo")
OX_GESTURE_TYPE(SGrabGestureEventInfo, "SGrabGestureEventInfo")
#undef OX_GESTURE_TYPE
} // namespace ox
