#pragma once

// Particle effect documents (".vell_effect"): the effect hierarchy's XML text
// after its 32-bit byte length, then, in effect mode 1, the curves of every
// emitter and particle below the root (which the XML form does not hold):
// per object a group count, per group its name and curve count, per curve a
// present word and the curve's own record. Integers are 32-bit little-endian.
//
// Documents are untrusted input: the XML length and every count are bounded
// by the bytes left, so a short or damaged document ends the reading where
// it stops making sense and never reads past its stream.

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class CCurveManager;
class CHierarchy;
class IFileSystem;
class IStreamReader;
class IStreamWriter;

namespace ParticleEffect
{
// A new effect hierarchy; with a folder, named after the file name up to its
// last '.', with a "CParticleSystem" root of that name in the given mode,
// saved into folder/fileName (the hierarchy comes back whatever the save did).
std::shared_ptr<CHierarchy> Create(const std::string& folder, const std::string& fileName, int mode);
// Empty for no reader; otherwise the hierarchy as far as the document gave
// it, carrying the creation setting. Without a curve manager no curves are
// read.
std::shared_ptr<CHierarchy> LoadFromStream(const std::shared_ptr<IStreamReader>& reader,
                                           bool constructionFlag, const CCurveManager* curves,
                                           int32_t creationSetting = 0);
// Through the file system; empty for an empty path or a missing file.
std::shared_ptr<CHierarchy> Load(IFileSystem& fileSystem, const std::string& path, bool constructionFlag,
                                 const CCurveManager* curves, int32_t creationSetting = 0);
// Writes the document to a writer standing at the start of an empty stream;
// false when there was nothing to write or the writer did not take it.
bool SaveToStream(const std::shared_ptr<CHierarchy>& hierarchy, const std::shared_ptr<IStreamWriter>& writer);
// Replaces folder/fileName safely (the old file stays on any failure, which
// is logged).
bool Save(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& folder,
          const std::string& fileName);
} // namespace ParticleEffect
} // namespace ox
