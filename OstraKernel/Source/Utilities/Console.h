#pragma once

// The developer console: a thread of its own that shows every log line the
// logger posts to it as "[time]:letter:verbosity: message", coloured on a
// terminal. Lines travel in records from a fixed pool of 128; a poster that
// finds every record in flight waits until the console thread has shown one.
// One per process, made by the logger unless "OX_CONSOLE_CONFIG" says
// "disable"; the private kernel instance has none.

#include "KernelNamespace.h"
#include "Threading/Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace OX_KERNEL_NS
{
class IConsoleOutput;

// One record of the pool. File, line, function and post time travel with the
// record without being shown.
struct ConsoleMessage
{
    char file[260];
    int line;
    char function[752];
    int level;
    char message[1024];
    int verbosity;
    uint32_t postTime; // kernel clock at posting
    uint32_t reserved; // always 0
};

class ConsoleImpl
{
public:
    static constexpr uint32_t kRecordCount = 128;

    // The console writes its lines to the output (null: the console cannot start).
    explicit ConsoleImpl(std::shared_ptr<IConsoleOutput> output);
    // Shows what was posted before, then ends the console thread.
    ~ConsoleImpl();
    ConsoleImpl(const ConsoleImpl&) = delete;
    ConsoleImpl& operator=(const ConsoleImpl&) = delete;

    // Starts the console thread; false when it cannot run.
    bool Start();
    // Hands one line to the console thread: the texts are copied into a free
    // record (file cut to 259 bytes, function to 751, message to 1023), waiting
    // while all records are in flight. False when the console has closed (or
    // never started): then no record was taken and the line is dropped.
    bool Post(const char* file, int line, const char* function, int level, int verbosity,
              const char* message);
    // A hidden console takes and releases its lines without writing them. The
    // request is remembered whether or not the thread runs yet.
    void ShowWindow(bool visible);
    bool IsVisible() const { return m_visible.load(std::memory_order_relaxed); }
    // Shows the lines already posted, then ends the console thread; every later
    // post is refused and a waiting poster is released with false.
    void Close();
    // Records not in flight (kRecordCount when the console is idle).
    uint32_t GetFreeRecordCount() const;

private:
    bool IsForkedChild() const;
    static int ThreadMain(void* userData, Thread* thread);
    void Run();
    void Append(const ConsoleMessage& record);

    std::shared_ptr<IConsoleOutput> m_output;
    std::atomic<bool> m_visible{false};
    // Kernel clock when the thread started: the shown times count from here.
    uint32_t m_startTick = 0;
    Thread m_thread;
    // The process that made the console: a forked child has no console thread.
    const int m_ownerProcess;

    // The pool. Records are taken in index order and released in the same
    // order, so the records in flight are the kRecordCount - m_freeCount ones
    // before m_nextIndex. A record is filled and handed over in one step under
    // the pool's lock, so a post either gives its record to the console thread or
    // takes none: no record is lost or returned twice.
    ConsoleMessage m_records[kRecordCount];
    uint32_t m_nextIndex = 0;
    uint32_t m_freeCount = kRecordCount;
    bool m_closing = false; // no more posts
    bool m_finished = true; // the console thread has left, or has not started
    // The pool's lock and wake-ups. A forked child inherits them with the
    // parent's console thread still registered as a waiter, and destroying
    // them there would wait for that thread forever: the child leaves them.
    struct PoolSync
    {
        std::mutex mutex;
        std::condition_variable recordPosted;
        std::condition_variable recordReleased;
    };
    std::unique_ptr<PoolSync> m_sync;

    // The console thread's line buffer, reused for every line.
    std::string m_line;
};

// The process-wide console, made on the first call from "OX_CONSOLE_CONFIG":
// its words "hide" and "show" set the visibility (the last one wins, hidden by
// default), "disable" gives no console (and the variable is read again on the
// next call). Otherwise the result of the first attempt is kept: empty when
// the console could not start.
std::shared_ptr<ConsoleImpl> GetConsole();

namespace Internal
{
// Reads the words of "OX_CONSOLE_CONFIG" (null when unset): false for
// "disable", otherwise true with the requested visibility.
bool ParseConsoleConfig(const char* config, bool& visible);
} // namespace Internal
} // namespace OX_KERNEL_NS
