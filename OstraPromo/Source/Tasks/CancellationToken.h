#pragma once

// A cancellation token: a handle to a shared state that background tasks
// register with. Cancelling the token cancels every task registered with it,
// and a task registered after that is cancelled at once. Copies share the
// state; any thread may use them.

#include <memory>

namespace oxx
{
namespace Details
{
class TaskBase;
}

class CancellationToken
{
public:
    // A new state: not cancelled, no tasks.
    CancellationToken();

    void Cancel();
    bool IsCancelled() const;

    // Registers a task, or cancels it at once when the token is cancelled.
    void Register(const std::shared_ptr<Details::TaskBase>& task) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
} // namespace oxx
