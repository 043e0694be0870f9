#pragma once

// Where the developer console writes its lines. The console thread hands each
// finished line to its output; the process-wide console writes to standard
// error, tests give the console an output of their own.

#include "KernelNamespace.h"

#include <cstdio>
#include <string_view>

namespace OX_KERNEL_NS
{
class IConsoleOutput
{
public:
    virtual ~IConsoleOutput() = default;
    // True when the lines may carry ANSI colour sequences (the output is a terminal).
    virtual bool IsColoured() const = 0;
    // Writes one whole line, line feed included. Called on the console thread only.
    virtual void Write(std::string_view line) = 0;
};

// An output over a C stream: coloured when the stream is a terminal, plain
// text otherwise (a file or a pipe). Every line is flushed at once, so the
// lines are there even when the process ends abruptly.
class CConsoleStreamOutput final : public IConsoleOutput
{
public:
    // The stream stays the caller's: it is neither closed nor owned.
    explicit CConsoleStreamOutput(FILE* stream);

    bool IsColoured() const override { return m_coloured; }
    void Write(std::string_view line) override;

private:
    FILE* m_stream;
    bool m_coloured;
};
} // namespace OX_KERNEL_NS
