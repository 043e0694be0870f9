#include "Utilities/Console.h"

namespace OX_KERNEL_NS
{
std::shared_ptr<ConsoleImpl> GetConsole()
{
    return {};
}
} // namespace OX_KERNEL_NS
