#pragma once

// Writes a data package from streams given one by one (the game's save file
// is written this way). Made by the file system; see CPackageCreator.

#include <memory>

namespace ox
{
class IStream;

class IPackageFactory
{
public:
    virtual ~IPackageFactory() = default;
    // Appends the whole content of the source under the name part of the
    // source's name. False, with nothing written, for a name that cannot be
    // stored; false when writing fails (the package is then unusable).
    virtual bool AddFile(const std::shared_ptr<IStream>& source) = 0;
    // Finishes the package (its trailer) and lets the output go. False when
    // the package is incomplete; later calls fail.
    virtual bool SavePackage() = 0;
};
} // namespace ox
