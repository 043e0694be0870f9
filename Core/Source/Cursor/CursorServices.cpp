#include "Cursor/CursorServices.h"

namespace ox
{
SCursorServices& CursorServices()
{
    static SCursorServices services;
    return services;
}
} // namespace ox
