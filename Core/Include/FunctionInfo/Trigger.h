#pragma once

// Run-time triggers: the output events of one object. A trigger belongs to a
// trigger definition (RTTI/TriggerDef.h), links to the next trigger of its
// object (FunctionInfo/TriggersList.h) and holds its connections, one
// function reference each. Raising a trigger calls every connection that is
// still connected and valid; CTriggerImpl<Sig> is the typed face of it.

#include "FunctionInfo/Function.h"
#include "RTTI/FunctionTypeInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ox
{
class CRttiClass;
class CTriggerDef;
class CFunctionType;
class IStreamReader;
class IStreamWriter;
struct SLoadContext;

class CTrigger : public std::enable_shared_from_this<CTrigger>
{
public:
    explicit CTrigger(std::shared_ptr<CTriggerDef> definition);
    virtual ~CTrigger();
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;

    const std::shared_ptr<CTriggerDef>& GetDef() const { return m_Def; }
    // The definition's name; empty without a definition.
    const std::string& GetName() const;
    // The definition's function type: the trigger's arguments, void return.
    std::shared_ptr<CFunctionType> GetFunctionType() const;

    size_t GetConnectionCount() const { return m_Connections.size(); }
    // The connection at that index; empty when out of range.
    std::shared_ptr<FunctionBase> GetConnection(size_t index) const;
    // Binds the target's function of that name (whose signature suits the
    // trigger) and appends the connection; false when the target has none.
    bool Connect(const std::shared_ptr<CRttiClass>& target, std::string_view functionName);
    // Appends an empty connection that accepts functions of this trigger's
    // signature, and returns it.
    std::shared_ptr<FunctionBase> AddConnection();
    // False when the index is out of range.
    bool RemoveConnection(size_t index);
    void ClearConnections();
    // Copies the connections of a trigger of the same signature (each bound
    // anew to the same function and target); false for another signature.
    bool CopyFrom(const CTrigger& source, bool clearFirst);

    // Calls the connections with an argument list (entry 0 the SEventCallInfo,
    // argsCount counting it): TR_TOO_FEW_ARGUMENTS when fewer arguments than
    // the signature's are given, TR_CALLED when a connection was called, else
    // TR_NOT_CALLED. Connections may connect, disconnect or remove this
    // trigger while it runs: it calls a copy of the list, skipping those no
    // longer connected.
    int Raise(int64_t argsCount, void** arguments);

    // The direct stream form: one trigger record (id 6, version 2) holding
    // the connection count and one function reference record per
    // connection; false when the stream cannot take it.
    bool SaveToStream(IStreamWriter& writer) const;
    // Replaces the connections with those of the record. A connection whose
    // function is gone stays as an empty reference. False for a record of
    // another kind or version ("Wrong trigger chunk"), which is skipped, and
    // for a damaged record; the reader is left at the record's end whenever
    // its size could be trusted.
    bool Load(IStreamReader& reader, const SLoadContext& context);

    // The object that raises the trigger: the sender of typed firing.
    const std::weak_ptr<CRttiClass>& GetOwner() const { return m_Owner; }
    void SetOwner(const std::weak_ptr<CRttiClass>& owner) { m_Owner = owner; }

    // The list link (FunctionInfo/TriggersList.h).
    const std::shared_ptr<CTrigger>& GetNext() const { return m_Next; }
    void SetNext(std::shared_ptr<CTrigger> next) { m_Next = std::move(next); }

private:
    bool IsConnected(const FunctionBase* connection) const;

    std::shared_ptr<CTriggerDef> m_Def;
    std::shared_ptr<CTrigger> m_Next;
    std::vector<std::shared_ptr<FunctionBase>> m_Connections;
    std::weak_ptr<CRttiClass> m_Owner;
    // Counts removals, so that a firing whose list did not shrink need not
    // look its copies up.
    uint32_t m_Removals = 0;
};

template <class Sig> class CTriggerImpl;

// The trigger of a signature void(Args...).
template <class... Args> class CTriggerImpl<void(Args...)> final : public CTrigger
{
public:
    using CTrigger::CTrigger;

    // Raises the trigger with these arguments; the ETriggerResult.
    int Fire(Args... args)
    {
        SEventCallInfo info;
        info.m_Sender = GetOwner();
        void* list[sizeof...(Args) + 1] = {&info, const_cast<void*>(static_cast<const void*>(&args))...};
        return Raise(static_cast<int64_t>(sizeof...(Args) + 1), list);
    }
};
} // namespace ox
