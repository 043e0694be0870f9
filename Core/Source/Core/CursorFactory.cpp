#include "Core/CursorFactory.h"

namespace ox
{
std::function<std::shared_ptr<ICursor>()>& CursorFactory()
{
    static std::function<std::shared_ptr<ICursor>()> factory;
    return factory;
}
} // namespace ox
