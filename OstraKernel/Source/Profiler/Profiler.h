#pragma once

// The always-on instrumenting profiler: code brackets a region with PushQuery
// and PopQuery, usually through ProfileScope. Each thread keeps its own tree of
// samples keyed by label path; the reports are written once, at shutdown.

#include "KernelNamespace.h"

namespace OX_KERNEL_NS
{
namespace Profiler
{
// Opens a sample of the label below the calling thread's current sample.
// Labels longer than 127 characters are cut.
void PushQuery(const char* label);
// Closes the calling thread's current sample. A pop with nothing open is
// counted (the report shows the mismatch) and otherwise ignored.
void PopQuery();
// Logs the call-tree and the flat report of every thread (information,
// verbosity 5), the profiler's first thread first. Samples are never reset, so the reports
// cover the whole run: the engine calls this once, at shutdown.
void Report();
} // namespace Profiler

// Pushes its label on construction and pops on destruction.
class ProfileScope
{
public:
    explicit ProfileScope(const char* label) { Profiler::PushQuery(label); }
    ~ProfileScope() { Profiler::PopQuery(); }

    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;
};
} // namespace OX_KERNEL_NS
