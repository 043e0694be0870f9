#pragma once

// The kernel is compiled twice from the same sources: once as `ox` for the
// engine, and once as `oxprv`, the promotion library's private instance with
// globals of its own (its own logger, dispatch queue, stores). Kernel code names
// its namespace only through OX_KERNEL_NS, and tests OX_KERNEL_PRIVATE where
// the private instance behaves differently.
#ifndef OX_KERNEL_NS
#define OX_KERNEL_NS ox
#endif

#ifndef OX_KERNEL_PRIVATE
#define OX_KERNEL_PRIVATE 0
#endif

#define OX_KERNEL_CAT_IMPL(a, b) a##b
#define OX_KERNEL_CAT(a, b) OX_KERNEL_CAT_IMPL(a, b)

#if defined(__GNUC__)
#define OX_PRINTF_FORMAT(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define OX_PRINTF_FORMAT(fmtIndex, argIndex)
#endif

#define OX_KERNEL_STR_IMPL(x) #x
#define OX_KERNEL_STR(x) OX_KERNEL_STR_IMPL(x)
// A qualified function name for log messages, e.g. OX_KERNEL_QUALIFIED("AsyncTask::RunAsync")
// gives "ox::AsyncTask::RunAsync" (or "oxprv::..." in the private instance).
#define OX_KERNEL_QUALIFIED(name) OX_KERNEL_STR(OX_KERNEL_NS) "::" name
