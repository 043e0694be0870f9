#include "LowLevel/OpenGL/GLCalls.h"
#include "LowLevel/OpenGL/GLRenderer.h"

#include "Utilities/Log.h"

#include <epoxy/gl.h>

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
int g_OffThread = 0;
std::thread::id g_RenderThread;
std::atomic<int> g_ErrorLevel{0};

void GLAPIENTRY OnDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message,
                               const void*)
{
    if (type == GL_DEBUG_TYPE_ERROR)
        OX_LOG_ERROR("cGLRenderer", 0, "OpenGL: %s", message);
    else
        OX_LOG_WARNING("cGLRenderer", 0, "OpenGL: %s", message);
}
} // namespace

bool CheckCall(const char* file, const char* function, int line)
{
    bool clean = true;
    for (int guard = 0; guard < 16 && glGetError() != GL_NO_ERROR; ++guard)
    {
        OX_LOG_ERROR("cGLRenderer::CheckGLCall", 0, "OpenGL error in function '%s', line %d  (file %s)",
                     function, line, file);
        clean = false;
    }
    return clean;
}

void SetErrorHandlingLevel(int level)
{
    g_ErrorLevel = level;
    if (IsRenderThread() && GetActiveRenderer())
        ApplyErrorHandlingLevel();
}

void ApplyErrorHandlingLevel()
{
    if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug"))
        return;
    const int level = g_ErrorLevel.load();
    if (level <= 0)
    {
        glDisable(GL_DEBUG_OUTPUT);
        return;
    }
    glEnable(GL_DEBUG_OUTPUT);
    glDebugMessageCallback(&OnDebugMessage, nullptr);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    if (level >= 2)
        for (GLenum type : {GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR, GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR,
                            GL_DEBUG_TYPE_PORTABILITY, GL_DEBUG_TYPE_PERFORMANCE})
            glDebugMessageControl(GL_DONT_CARE, type, GL_DONT_CARE, 0, nullptr, GL_TRUE);
}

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
    const bool renderThread = IsRenderThread();
#ifndef NDEBUG
    OX_ASSERT(renderThread && "GL called off the context's thread");
#endif
    if (!g_Counting.load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(g_CountLock);
    ++g_Counts[name];
    ++g_Total;
    if (!renderThread)
        ++g_OffThread;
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
    g_OffThread = 0;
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

int GetOffThreadCallCount()
{
    std::lock_guard lock(g_CountLock);
    return g_OffThread;
}
} // namespace ox::GLBackEnd
