#pragma once

// The run-time triggers of one reflected object: a singly linked list, at
// most one trigger per trigger definition, newest first.

#include <cstddef>
#include <memory>
#include <string_view>

namespace ox
{
class CTrigger;
class CTriggerDef;
class CRttiClass;

class CTriggersList
{
public:
    // The trigger of that definition (compared by identity), or empty.
    std::shared_ptr<CTrigger> FindTrigger(const CTriggerDef* definition) const;
    // The existing trigger, else a new one linked in at the front; empty for
    // an empty definition.
    std::shared_ptr<CTrigger> GetOrCreateTrigger(const std::shared_ptr<CTriggerDef>& definition);
    bool RemoveTrigger(const CTriggerDef* definition);
    // Connects to the target's function of that name whose signature suits the
    // trigger. ConnectTo appends even when the same connection exists;
    // ConnectUniqueTo answers true without connecting then.
    bool ConnectTo(const std::shared_ptr<CTriggerDef>& definition, const std::shared_ptr<CRttiClass>& target,
                   std::string_view functionName);
    bool ConnectUniqueTo(const std::shared_ptr<CTriggerDef>& definition,
                         const std::shared_ptr<CRttiClass>& target, std::string_view functionName);
    // Removes the first connection to that target and function; a trigger
    // left without connections is unlinked.
    bool Disconnect(const std::shared_ptr<CTriggerDef>& definition, const std::shared_ptr<CRttiClass>& target,
                    std::string_view functionName);
    size_t GetTriggerCount() const;
    std::shared_ptr<CTrigger> GetTrigger(size_t index) const;
    const std::shared_ptr<CTrigger>& GetFirst() const { return m_pFirst; }
    void Clear();

private:
    bool Connect(const std::shared_ptr<CTriggerDef>& definition, const std::shared_ptr<CRttiClass>& target,
                 std::string_view functionName, bool unique);

    std::shared_ptr<CTrigger> m_pFirst;
};
} // namespace ox
