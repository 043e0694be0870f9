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
} // namespace ox::GLBackEnd

#define OX_GL(function, ...) (::ox::GLBackEnd::NoteCall(#function), (function)(__VA_ARGS__))
