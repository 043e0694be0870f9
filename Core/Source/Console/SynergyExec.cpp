// "synergy": drives the game from a desktop keyboard and mouse through a
// Synergy server.

#include "CommandRegistration.h"
#include "Console/CommandClasses.h"
#include "Console/ConsoleServices.h"
#include "Core/Vell.h"
#include "Input/NewInput.h"
#include "Input/SynergyInput.h"
#include "Utilities/Log.h"
#include "Utilities/UniqueIds.h"

namespace ox
{
namespace
{
// The engine's Synergy client; logs the missing-input error when the core
// has no input.
SynergyInput* Client(const char* function)
{
    CVell* core = ConsoleCore();
    std::shared_ptr<IInput> input = core ? core->GetInput() : nullptr;
    auto* engineInput = dynamic_cast<CNewInput*>(input.get());
    if (!engineInput)
    {
        OX_LOG_ERROR(function, 0, "    [synergy] error: missing IInput instance");
        return nullptr;
    }
    return &engineInput->GetSynergy();
}
} // namespace

void CSynergyExec::connect(const std::string& host)
{
    connect(host, Util::GetUniqueApplicationId(), -1);
}

void CSynergyExec::connect(const std::string& host, const std::string& name)
{
    connect(host, name, -1);
}

void CSynergyExec::connect(const std::string& host, const std::string& name, int32_t port)
{
    static const char* const kFunction = "ox::CSynergyExec::connect";
    SynergyInput* client = Client(kFunction);
    if (!client)
        return;
    if (client->IsRunning())
        client->Disconnect();
    // A negative port is the client's default port.
    if (!client->Connect(host, port, name))
    {
        OX_LOG_ERROR(kFunction, 0, "    [synergy] error: failed to connect");
        return;
    }
    status();
}

void CSynergyExec::disconnect()
{
    SynergyInput* client = Client("ox::CSynergyExec::disconnect");
    if (!client || !client->IsRunning())
        return;
    client->Disconnect();
    status();
}

void CSynergyExec::status()
{
    static const char* const kFunction = "ox::CSynergyExec::status";
    SynergyInput* client = Client(kFunction);
    if (!client)
        return;
    if (!client->IsConnected())
    {
        OX_LOG_INFO(kFunction, 0, "    [synergy] status:         disconnected");
        return;
    }
    OX_LOG_INFO(kFunction, 0, "    [synergy] status:         connected");
    OX_LOG_INFO(kFunction, 0, "    [synergy] server address: %s", client->GetServerAddress().c_str());
    OX_LOG_INFO(kFunction, 0, "    [synergy] server port:    %d", client->GetPort());
    OX_LOG_INFO(kFunction, 0, "    [synergy] client name:    %s", client->GetClientName().c_str());
}

OX_RTTI_IMPLEMENT(CSynergyExec, "CSynergyExec", console::kCommandClassFlags)

bool CSynergyExec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using console::AddCommand;
    using Text = const std::string&;
    type->SetAliasName("synergy");
    AddCommand<void(Text)>(type, "connect", &connect);
    AddCommand<void(Text, Text)>(type, "connect", &connect);
    AddCommand<void(Text, Text, int32_t)>(type, "connect", &connect);
    AddCommand<void()>(type, "disconnect", &disconnect);
    AddCommand<void()>(type, "status", &status);
    return true;
}
} // namespace ox
