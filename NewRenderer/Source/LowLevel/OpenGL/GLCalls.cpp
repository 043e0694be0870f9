#include "LowLevel/OpenGL/GLCalls.h"

#include "Utilities/Log.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace ox::GLBackEnd
{
namespace
{
std::atomic<bool> g_Counting{false};
std::mutex g_CountLock;
std::map<std::string, int> g_Counts;
int g_Total = 0;
std::thread::id g_RenderThread;
} // namespace

void SetRenderThread()
{
    g_RenderThread = std::this_thread::get_id();
}

bool IsRenderThread()
{
    return g_RenderThread == std::this_thread::get_id();
}

void NoteCall(const char* name)
{
#ifndef NDEBUG
    OX_ASSERT(IsRenderThread());
#endif
    if (!g_Counting.load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(g_CountLock);
    ++g_Counts[name];
    ++g_Total;
}

void SetCallCounting(bool enabled)
{
    g_Counting = enabled;
}

void ResetCallCounts()
{
    std::lock_guard lock(g_CountLock);
    g_Counts.clear();
    g_Total = 0;
}

int GetCallCount(const std::string& name)
{
    std::lock_guard lock(g_CountLock);
    auto it = g_Counts.find(name);
    return it == g_Counts.end() ? 0 : it->second;
}

int GetTotalCallCount()
{
    std::lock_guard lock(g_CountLock);
    return g_Total;
}
} // namespace ox::GLBackEnd
