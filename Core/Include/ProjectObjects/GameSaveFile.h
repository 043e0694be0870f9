#pragma once

// The file of one game content's save: a checked package holding the
// content's HUD in its text form (while one is loaded) and the complete save,
// every loaded map in one LZ4-compressed object stream. This header gives the
// check that decides whether a save file is intact, and the one write that
// puts a built package into the file.

#include <cstdint>
#include <functional>
#include <string>

namespace ox
{
class IStream;

namespace GameSaveFile
{
// The complete save's entry name follows the save name and "_".
inline constexpr const char* kCompleteSaveName = "CompleteSave.bin";

// True when the stream holds a package whose check value and entries check
// out and whose complete save decompresses.
bool VerifySave(IStream& in);

// Writes the package bytes to the new file; false when they did not all go.
bool WritePackage(IStream& out, const void* bytes, uint32_t size);

// Replaces WritePackage's write (empty restores it). Tests make writes fail
// part way with it.
using WriteFunction = std::function<bool(IStream& out, const void* bytes, uint32_t size)>;
void SetWriteFunction(WriteFunction write);
} // namespace GameSaveFile
} // namespace ox
