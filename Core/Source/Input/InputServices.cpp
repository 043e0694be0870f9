#include "Input/InputServices.h"

namespace ox
{
SInputServices& InputServices()
{
    static SInputServices services;
    return services;
}

std::shared_ptr<IInput> InputObject()
{
    const auto& input = InputServices().m_Input;
    return input ? input() : nullptr;
}
} // namespace ox
