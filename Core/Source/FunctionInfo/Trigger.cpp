#include "FunctionInfo/Trigger.h"

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionCaller.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TriggerDef.h"

#include <algorithm>
#include <array>

namespace ox
{
namespace
{
// Firing copies up to this many connections on the stack.
constexpr size_t kLocalConnections = 8;

const std::string& EmptyName()
{
    static const std::string s_Empty;
    return s_Empty;
}
} // namespace

CTrigger::CTrigger(std::shared_ptr<CTriggerDef> definition) : m_Def(std::move(definition)) {}

CTrigger::~CTrigger() = default;

const std::string& CTrigger::GetName() const
{
    return m_Def ? m_Def->GetName() : EmptyName();
}

std::shared_ptr<CFunctionType> CTrigger::GetFunctionType() const
{
    return m_Def ? m_Def->GetFunctionType() : nullptr;
}

std::shared_ptr<FunctionBase> CTrigger::GetConnection(size_t index) const
{
    return index < m_Connections.size() ? m_Connections[index] : nullptr;
}

bool CTrigger::Connect(const std::shared_ptr<CRttiClass>& target, std::string_view functionName)
{
    const CClassTypeInfo* type = target ? target->GetTypeInfoRaw() : nullptr;
    std::shared_ptr<CFunctionType> signature = GetFunctionType();
    if (!type || !signature)
        return false;
    std::shared_ptr<CFunctionDef> function = type->FindFunction(functionName, signature);
    if (!function)
        return false;
    auto connection = std::make_shared<FunctionBase>(signature);
    if (!function->MakeFunction(connection.get(), target->GetGUID()))
        return false;
    m_Connections.push_back(std::move(connection));
    return true;
}

std::shared_ptr<FunctionBase> CTrigger::AddConnection()
{
    m_Connections.push_back(std::make_shared<FunctionBase>(GetFunctionType()));
    return m_Connections.back();
}

bool CTrigger::RemoveConnection(size_t index)
{
    if (index >= m_Connections.size())
        return false;
    m_Connections.erase(m_Connections.begin() + static_cast<std::ptrdiff_t>(index));
    ++m_Removals;
    return true;
}

void CTrigger::ClearConnections()
{
    if (m_Connections.empty())
        return;
    m_Connections.clear();
    ++m_Removals;
}

bool CTrigger::CopyFrom(const CTrigger& source, bool clearFirst)
{
    if (&source == this)
        return true;
    std::shared_ptr<CFunctionType> own = GetFunctionType();
    if (!own || !own->IsEqual(source.GetFunctionType()))
        return false;
    if (clearFirst)
        ClearConnections();
    for (const std::shared_ptr<FunctionBase>& from : source.m_Connections)
    {
        std::shared_ptr<FunctionBase> connection = AddConnection();
        std::shared_ptr<CFunctionDef> function = from ? from->GetFunctionDef() : nullptr;
        if (function)
            function->MakeFunction(connection.get(), from->GetTarget());
    }
    return true;
}

bool CTrigger::IsConnected(const FunctionBase* connection) const
{
    return std::any_of(m_Connections.begin(), m_Connections.end(),
                       [connection](const std::shared_ptr<FunctionBase>& live)
                       { return live.get() == connection; });
}

int CTrigger::Raise(int64_t argsCount, void** arguments)
{
    std::shared_ptr<CFunctionType> signature = GetFunctionType();
    const int64_t required = signature ? signature->GetArgsCount() : 0;
    if (!arguments || argsCount - 1 < required)
        return TR_TOO_FEW_ARGUMENTS;

    const size_t count = m_Connections.size();
    if (count == 0)
        return TR_NOT_CALLED;
    // A connection may remove this trigger from its object while it runs.
    std::shared_ptr<CTrigger> keepAlive = weak_from_this().lock();

    std::array<std::shared_ptr<FunctionBase>, kLocalConnections> local;
    std::vector<std::shared_ptr<FunctionBase>> spill;
    std::shared_ptr<FunctionBase>* snapshot = local.data();
    if (count <= local.size())
    {
        std::copy(m_Connections.begin(), m_Connections.end(), local.begin());
    }
    else
    {
        spill = m_Connections;
        snapshot = spill.data();
    }

    const uint32_t removals = m_Removals;
    bool called = false;
    for (size_t i = 0; i < count; ++i)
    {
        FunctionBase* connection = snapshot[i].get();
        if (!connection)
            continue;
        if (m_Removals != removals && !IsConnected(connection))
            continue;
        if (connection->CallNoReturn(argsCount, arguments))
            called = true;
    }
    return called ? TR_CALLED : TR_NOT_CALLED;
}
} // namespace ox
