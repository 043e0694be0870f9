#pragma once

// A read-only window of a seekable source: offset and length fixed when the
// stream is made, a position of its own relative to the window's start.
// Several windows may share one source; when they may be read from different
// threads they share one lock, which each takes around its seek and read of
// the source. A window seeks the source only when the source is not already
// where its next read starts, so sequential reads through one window seek once.
//
// A range stream is used by one thread at a time. Close marks it closed for
// good; closing or destroying it closes the source unless it was made with
// leaveOpen.

#include "IO/BaseStreamWrapper.h"
#include "Threading/Mutex.h"

#include <memory>

namespace OX_KERNEL_NS
{
class RangeStream : public BaseStreamWrapper
{
protected:
    RangeStream() = default;
};

namespace Util
{
// Empty unless the source is non-empty, readable and seekable and the window
// lies inside it. lock may be empty; the stream keeps it alive.
std::shared_ptr<RangeStream> CreateRangeStream(const std::shared_ptr<IStream>& source, uint32_t offset,
                                               uint32_t length, const std::shared_ptr<Mutex>& lock,
                                               bool leaveOpen);
} // namespace Util
} // namespace OX_KERNEL_NS
