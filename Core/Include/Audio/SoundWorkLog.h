#pragma once
// The sound work log: what sound trees and sample files report while they
// work. Every line goes to the sound manager's debug stream (when one is set)
// as "<letter>:[index,depth]<indent> text"; errors also go to the engine log,
// other lines only while the manager copies its work log there ("logwork 1").
#include <cstdint>

namespace ox
{
// Writes the formatted text and "\r\n" to the sound manager's debug stream;
// nothing without a manager or a stream.
void LogToDebugStream(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SoundWorkDebug(int16_t index, int16_t depth, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void SoundWorkError(int16_t index, int16_t depth, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
} // namespace ox
