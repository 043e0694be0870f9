#pragma once

// Every GL call of the back end goes through OX_GL: in debug builds it asserts
// that the call runs on the context's thread, and tests can count the calls by
// function name.

#include <string>

namespace ox::GLBackEnd
{
void NoteCall(const char* name);
// The thread that owns the context (set by Init).
void SetRenderThread();
bool IsRenderThread();
// Counting for tests; off by default.
void SetCallCounting(bool enabled);
void ResetCallCounts();
int GetCallCount(const std::string& name);
int GetTotalCallCount();
// Counted calls made on another thread than the context's.
int GetOffThreadCallCount();
// Logs every pending GL error ("OpenGL error in function ..."); false when
// there was one.
bool CheckCall(const char* file, const char* function, int line);
// The driver-message level (0 off, 1 errors, 2 warnings too); applied to the
// active context now when called on its thread, and at every Init.
void SetErrorHandlingLevel(int level);
void ApplyErrorHandlingLevel();
} // namespace ox::GLBackEnd

#ifndef NDEBUG
#define OX_GL_CHECK() ((void)::ox::GLBackEnd::CheckCall(__FILE__, __func__, __LINE__))
#else
#define OX_GL_CHECK() ((void)0)
#endif
#define OX_GL(function, ...) (::ox::GLBackEnd::NoteCall(#function), (function)(__VA_ARGS__))
