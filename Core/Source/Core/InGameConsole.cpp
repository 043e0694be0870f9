#include "Core/InGameConsole.h"

namespace ox
{
namespace
{
class CDefaultInGameConsole final : public IInGameConsole
{
public:
    void Shutdown() override {}
};

IInGameConsole*& Current()
{
    static IInGameConsole* console = nullptr;
    return console;
}
} // namespace

IInGameConsole& IInGameConsole::Get()
{
    static CDefaultInGameConsole defaultConsole;
    return Current() != nullptr ? *Current() : defaultConsole;
}

void IInGameConsole::Set(IInGameConsole* console)
{
    Current() = console;
}
} // namespace ox
