#include "FileSystem/SafeFile.h"

#include "FileSystem/PackageFormat.h"
#include "FileSystem/PackageLoader.h"
#include "IO/FileStream.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "XMLParser/XMLCheck.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ox::SafeFile
{
namespace
{
constexpr const char* kCommitName = "ox::SafeFile::Commit";
constexpr const char* kOpenName = "ox::SafeFile::OpenIntact";
// Far more damaged copies than any folder should ever collect.
constexpr int kMaxDamagedCopies = 100000;

bool ExistsOs(const std::string& osPath)
{
    struct stat info
    {
    };
    return stat(osPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void SyncFolderOf(const std::string& osPath)
{
    const size_t separator = osPath.rfind('/');
    const std::string folder = separator == std::string::npos ? "." : osPath.substr(0, separator + 1);
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor == -1)
        return;
    fsync(descriptor);
    close(descriptor);
}

bool ReadAll(IStream& in, std::string& out)
{
    if (!in.Seek(0, STREAM_SEEK_BEGIN))
        return false;
    out.resize(in.GetSize());
    return out.empty() || in.Read(out.data(), static_cast<uint32_t>(out.size())) == out.size();
}

// The file opened for reading and checked; empty when it cannot be opened or
// does not check out. The answer stands at the start of the file.
std::shared_ptr<IStream> OpenChecked(const std::string& path, const VerifyFunction& verify)
{
    std::shared_ptr<IStream> in = Util::OpenReadStream(path);
    if (!in || !verify(*in))
        return nullptr;
    // A verifier may keep or close the stream it was given: read a fresh one.
    in = Util::OpenReadStream(path);
    if (!in || !in->Seek(0, STREAM_SEEK_BEGIN))
        return nullptr;
    return in;
}

// Keeps the file at osPath also under osBackup, replacing the old backup in
// one step; the file itself stays where it is.
bool KeepBackup(const std::string& osPath, const std::string& osBackup)
{
    const std::string staged = osBackup + ".tmp";
    unlink(staged.c_str());
    if (link(osPath.c_str(), staged.c_str()) != 0)
        return false;
    if (rename(staged.c_str(), osBackup.c_str()) != 0)
    {
        unlink(staged.c_str());
        return false;
    }
    return true;
}

// Moves a damaged file to the first free "<path>.damaged-N"; link() never
// replaces an existing name, so an older damaged copy survives.
void MoveAside(const std::string& osPath)
{
    for (int n = 1; n <= kMaxDamagedCopies; ++n)
    {
        const std::string aside = osPath + ".damaged-" + std::to_string(n);
        if (link(osPath.c_str(), aside.c_str()) == 0)
        {
            unlink(osPath.c_str());
            SyncFolderOf(osPath);
            OX_LOG_WARNING(kOpenName, 0, "Moved the damaged file \"%s\" to \"%s\".", osPath.c_str(),
                           aside.c_str());
            return;
        }
        if (errno != EEXIST)
            break;
    }
    OX_LOG_ERROR(kOpenName, 0, "Failed to move the damaged file \"%s\" aside: %s.", osPath.c_str(),
                 std::strerror(errno));
}
} // namespace

bool VerifyPackage(IStream& in)
{
    std::string bytes;
    if (!ReadAll(in, bytes))
        return false;
    // The loader reads a check start above the largest as the largest, so a
    // damaged high byte of it would still check out; a package written here
    // never stores one.
    if (bytes.size() >= Vlq::kTrailerSize)
    {
        const uint32_t start = Vlq::ReadU32(
            reinterpret_cast<const uint8_t*>(bytes.data() + bytes.size() - Vlq::kTrailerSize + 4));
        if (start > Vlq::kMaxCheckStart && start != Vlq::kNoCheckStart)
            return false;
    }
    std::shared_ptr<IStream> copy =
        Util::CreateMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), false, false, "package");
    return copy && CPackageLoader::Open(copy, in.GetName(), true) != nullptr;
}

bool VerifyXml(IStream& in)
{
    std::string bytes;
    SXMLCheckResult result;
    return ReadAll(in, bytes) && CheckXMLText(bytes, result);
}

VerifyFunction VerifierFor(const std::string& path)
{
    const std::string_view extension = ".vlq";
    if (path.size() >= extension.size() &&
        Util::ToLowerUtf8(std::string_view(path).substr(path.size() - extension.size())) == extension)
        return VerifyPackage;
    return VerifyXml;
}

bool Commit(const std::string& path, const std::string& backupPath, const WriteFunction& write,
            const VerifyFunction& verify)
{
    const VerifyFunction& check = verify ? verify : VerifierFor(path);
    const std::string temporary = path + ".tmp";
    const std::string osPath = Util::PathToNative(path);
    const std::string osTemporary = Util::PathToNative(temporary);

    std::shared_ptr<FileStream> out = Util::OpenWriteStream(temporary);
    if (!out)
    {
        OX_LOG_ERROR(kCommitName, 0, "Failed to save \"%s\": cannot create \"%s\".", path.c_str(),
                     temporary.c_str());
        return false;
    }
    const bool produced = write && write(*out);
    if (!Util::FinishWrite(*out, produced))
    {
        unlink(osTemporary.c_str());
        OX_LOG_ERROR(kCommitName, 0, "Failed to save \"%s\": the new content could not be written.",
                     path.c_str());
        return false;
    }
    out.reset();

    if (!OpenChecked(temporary, check))
    {
        unlink(osTemporary.c_str());
        OX_LOG_ERROR(kCommitName, 0, "Failed to save \"%s\": the written file does not read back intact.",
                     path.c_str());
        return false;
    }

    // The backup only ever holds a good file: a damaged current file is not
    // worth more than the backup it would replace.
    if (!backupPath.empty() && ExistsOs(osPath) && OpenChecked(path, check))
    {
        if (!KeepBackup(osPath, Util::PathToNative(backupPath)))
        {
            const int error = errno;
            unlink(osTemporary.c_str());
            OX_LOG_ERROR(kCommitName, 0, "Failed to save \"%s\": cannot keep the backup \"%s\": %s.",
                         path.c_str(), backupPath.c_str(), std::strerror(error));
            return false;
        }
    }

    if (rename(osTemporary.c_str(), osPath.c_str()) != 0)
    {
        const int error = errno;
        unlink(osTemporary.c_str());
        OX_LOG_ERROR(kCommitName, 0, "Failed to save \"%s\": %s.", path.c_str(), std::strerror(error));
        return false;
    }
    SyncFolderOf(osPath);
    return true;
}

std::shared_ptr<IStream> OpenIntact(const std::string& path, const std::string& backupPath,
                                    const VerifyFunction& verify)
{
    const VerifyFunction& check = verify ? verify : VerifierFor(path);
    const std::string osPath = Util::PathToNative(path);
    if (ExistsOs(osPath))
    {
        if (std::shared_ptr<IStream> in = OpenChecked(path, check))
            return in;
        OX_LOG_ERROR(kOpenName, 0, "The file \"%s\" is damaged.", path.c_str());
        MoveAside(osPath);
    }
    if (backupPath.empty() || !ExistsOs(Util::PathToNative(backupPath)))
        return nullptr;
    if (std::shared_ptr<IStream> in = OpenChecked(backupPath, check))
    {
        OX_LOG_WARNING(kOpenName, 0, "Reading the backup \"%s\" in place of \"%s\".", backupPath.c_str(),
                       path.c_str());
        return in;
    }
    OX_LOG_ERROR(kOpenName, 0, "The backup \"%s\" is damaged too.", backupPath.c_str());
    return nullptr;
}
} // namespace ox::SafeFile
