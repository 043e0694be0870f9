#pragma once

// Safe replacement of files whose loss would hurt (saves, profiles,
// achievement state, documents the tools write): a new version is written
// beside the file, checked, and only then put in its place, while the
// previous good version is kept as a backup. Reading takes the file only when
// it checks out; a damaged file is moved aside, never overwritten, and the
// backup is read instead.
//
// Paths are engine paths (resolved as the kernel's file layer resolves them).

#include <functional>
#include <memory>
#include <string>

namespace ox
{
class IStream;

namespace SafeFile
{
// Produces the new content into the stream; false when it could not.
using WriteFunction = std::function<bool(IStream& out)>;
// True when the stream, read from its start, holds an intact file.
using VerifyFunction = std::function<bool(IStream& in)>;

// A ".vlq" package: its trailing check value and every entry.
bool VerifyPackage(IStream& in);
// An XML document: valid UTF-8 that parses completely, every element closed.
bool VerifyXml(IStream& in);
// The check that suits the file: VerifyPackage for ".vlq", else VerifyXml.
VerifyFunction VerifierFor(const std::string& path);

// Writes "<path>.tmp" through write (synced to the disk), checks it with verify
// (VerifierFor(path) when empty), keeps the current file as backupPath when
// backupPath is not empty and the current file checks out, puts the new file in
// place and syncs the folder. On any failure the temporary file is removed,
// file and backup are left as they were, the failure is logged and the answer
// is false.
bool Commit(const std::string& path, const std::string& backupPath, const WriteFunction& write,
            const VerifyFunction& verify = {});

// The file at path, open for reading at its start, when it checks out. A file
// that does not is logged and moved to "<path>.damaged-N" (the first N >= 1
// not taken), and the backup is tried the same way (without being moved).
// Empty when neither gives an intact file.
std::shared_ptr<IStream> OpenIntact(const std::string& path, const std::string& backupPath,
                                    const VerifyFunction& verify = {});
} // namespace SafeFile
} // namespace ox
