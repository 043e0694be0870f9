#pragma once

// Test helper: records what reaches the process-wide logger while in scope.

#include "Utilities/ILogListener.h"
#include "Utilities/Logger.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ox::test
{
struct LogEntry
{
    char letter;
    std::string function;
    int verbosity;
    std::string message;
};

class LogRecorder final : public ILogListener
{
public:
    void OnLog(char letter, const char*, int, const char* function, int verbosity,
               const char* message) override
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({letter, function, verbosity, message});
    }

    std::vector<LogEntry> Entries()
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
};

class ScopedLogCapture
{
public:
    ScopedLogCapture() { Internal::LoggerImpl::Instance()->AddListener(m_recorder); }
    ~ScopedLogCapture() { Internal::LoggerImpl::Instance()->RemoveListener(m_recorder); }

    std::vector<LogEntry> Entries() { return m_recorder->Entries(); }

    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        for (const LogEntry& entry : Entries())
            messages.push_back(entry.message);
        return messages;
    }

    size_t Count(const std::string& message)
    {
        size_t count = 0;
        for (const LogEntry& entry : Entries())
            count += entry.message == message;
        return count;
    }

    // The first entry with this message, or nothing.
    std::unique_ptr<LogEntry> Find(const std::string& message)
    {
        for (const LogEntry& entry : Entries())
            if (entry.message == message)
                return std::make_unique<LogEntry>(entry);
        return nullptr;
    }

private:
    std::shared_ptr<LogRecorder> m_recorder = std::make_shared<LogRecorder>();
};

// For death tests: every message from now on also goes to stderr.
inline void EchoLogToStderr()
{
    class Echo final : public ILogListener
    {
    public:
        void OnLog(char, const char*, int, const char*, int, const char* message) override
        {
            std::fprintf(stderr, "%s\n", message);
        }
    };
    Internal::LoggerImpl::Instance()->AddListener(std::make_shared<Echo>());
}
} // namespace ox::test
