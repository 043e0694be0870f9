#include "FileSystem/PackageCreator.h"

#include "IO/FileStream.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string_view>

namespace ox
{
namespace
{
constexpr uint32_t kScratchSize = 64 * 1024;
constexpr uint64_t kMaxPackageSize = UINT32_MAX;

std::string_view NameOf(std::string_view path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The check's start position, drawn anew for every package.
uint32_t DrawCheckStart()
{
    try
    {
        std::random_device device;
        return std::uniform_int_distribution<uint32_t>(0, Vlq::kMaxCheckStart)(device);
    }
    catch (...)
    {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        return static_cast<uint32_t>(ticks % Vlq::kCheckKeyCount);
    }
}
} // namespace

std::shared_ptr<CPackageCreator> CPackageCreator::Create(const std::string& filePath, bool scramble,
                                                         bool checksum, EPackageLayout layout)
{
    std::shared_ptr<IStream> output = Util::OpenWriteStream(filePath);
    if (!output)
    {
        OX_LOG_ERROR("ox::CPackageCreator::Create", 1, "Failed to create package: %s",
                     Util::ToOsPath(filePath).c_str());
        return nullptr;
    }
    std::shared_ptr<CPackageCreator> creator = Create(output, scramble, checksum, layout);
    if (!creator)
    {
        Util::FinishWrite(*output, false);
        return nullptr;
    }
    creator->m_OwnsOutput = true;
    return creator;
}

std::shared_ptr<CPackageCreator> CPackageCreator::Create(const std::shared_ptr<IStream>& output,
                                                         bool scramble, bool checksum, EPackageLayout layout)
{
    if (!output || !output->CanWrite())
    {
        OX_LOG_ERROR("ox::CPackageCreator::Create", 1, "Null package stream!");
        return nullptr;
    }
    std::shared_ptr<CPackageCreator> creator(new CPackageCreator(output, scramble, checksum, layout));
    // The indexed layout writes its header once every entry is known.
    if (layout == PACKAGE_LAYOUT_SEQUENTIAL && !creator->WriteHeader(0))
    {
        OX_LOG_ERROR("ox::CPackageCreator::Create", 1, "Failed to write the header of package %s.",
                     output->GetName().c_str());
        return nullptr;
    }
    return creator;
}

CPackageCreator::CPackageCreator(const std::shared_ptr<IStream>& output, bool scramble, bool checksum,
                                 EPackageLayout layout)
    : m_Output(output), m_OutputName(output->GetName()), m_Scramble(scramble), m_Checksum(checksum),
      m_Layout(layout), m_Check(checksum ? DrawCheckStart() : 0), m_PlannedSize(Vlq::kHeaderSize)
{
}

CPackageCreator::~CPackageCreator()
{
    // A package that was never saved is incomplete.
    if (m_Output)
        ReleaseOutput(false);
}

bool CPackageCreator::AddFile(const std::shared_ptr<IStream>& source)
{
    if (!m_Output)
    {
        OX_LOG_ERROR("ox::CPackageCreator::AddFile", 1, "Null package stream!");
        return false;
    }
    if (m_Failed || !source)
        return false;
    const std::string name(NameOf(source->GetName()));
    if (name.empty() || name.size() > Vlq::kMaxEntryPathLength || name.find('\0') != std::string::npos)
    {
        OX_LOG_ERROR(
            "ox::CPackageCreator::AddFile", 1,
            "File name \"%s\" cannot be stored in package %s: it must have 1 to %u bytes and no NUL.",
            name.c_str(), m_OutputName.c_str(), Vlq::kMaxEntryPathLength);
        return false;
    }
    const uint32_t size = source->GetSize();
    if (m_PlannedSize + Vlq::kEntrySize + size + Vlq::kTrailerSize > kMaxPackageSize)
    {
        OX_LOG_ERROR("ox::CPackageCreator::AddFile", 1,
                     "File \"%s\" would make package %s larger than 4 GiB.", name.c_str(),
                     m_OutputName.c_str());
        return false;
    }
    m_PlannedSize += Vlq::kEntrySize + size;
    if (m_Layout == PACKAGE_LAYOUT_INDEXED)
    {
        m_Pending.push_back({name, source, size});
        return true;
    }
    const auto offset = static_cast<uint32_t>(m_Written + Vlq::kEntrySize);
    return WriteEntry(name, offset, size) && WriteData(*source, size);
}

bool CPackageCreator::SavePackage()
{
    if (!m_Output)
    {
        OX_LOG_ERROR("ox::CPackageCreator::SavePackage", 1, "Null package stream!");
        return false;
    }
    if (m_Layout == PACKAGE_LAYOUT_INDEXED && !m_Failed)
        SaveIndexed();
    if (m_Failed)
    {
        OX_LOG_ERROR("ox::CPackageCreator::SavePackage", 1, "Package %s is incomplete.",
                     m_OutputName.c_str());
        ReleaseOutput(false);
        m_Pending.clear();
        return false;
    }
    uint8_t trailer[Vlq::kTrailerSize];
    Vlq::WriteU32(trailer, m_Checksum ? m_Check.GetValue() : Vlq::kNoCheckValue);
    Vlq::WriteU32(trailer + 4, m_Checksum ? m_Check.GetStart() : Vlq::kNoCheckStart);
    const bool written = m_Output->Write(trailer, Vlq::kTrailerSize) == Vlq::kTrailerSize;
    if (!written)
        OX_LOG_ERROR("ox::CPackageCreator::SavePackage", 1, "Failed to write to %s stream.",
                     m_OutputName.c_str());
    return ReleaseOutput(written) && written;
}

bool CPackageCreator::ReleaseOutput(bool keep)
{
    std::shared_ptr<IStream> output = std::move(m_Output);
    m_Output.reset();
    return m_OwnsOutput ? Util::FinishWrite(*output, keep) : keep;
}

bool CPackageCreator::SaveIndexed()
{
    const auto count = static_cast<uint32_t>(m_Pending.size());
    if (!WriteHeader(count))
        return false;
    uint64_t offset = Vlq::kHeaderSize + uint64_t(count) * Vlq::kEntrySize;
    for (const SPendingFile& file : m_Pending)
    {
        if (!WriteEntry(file.m_Name, static_cast<uint32_t>(offset), file.m_Size))
            return false;
        offset += file.m_Size;
    }
    for (const SPendingFile& file : m_Pending)
    {
        if (!WriteData(*file.m_Source, file.m_Size))
            return false;
    }
    m_Pending.clear();
    return true;
}

bool CPackageCreator::WriteHeader(uint32_t entryCount)
{
    uint8_t header[Vlq::kHeaderSize];
    Vlq::EncodeHeader(header, entryCount);
    return WriteOwned(header, Vlq::kHeaderSize);
}

bool CPackageCreator::WriteEntry(const std::string& name, uint32_t offset, uint32_t size)
{
    uint8_t entry[Vlq::kEntrySize];
    Vlq::EncodeEntry(entry, name, offset, size);
    return WriteOwned(entry, Vlq::kEntrySize);
}

bool CPackageCreator::WriteData(IStream& source, uint32_t size)
{
    // A source in memory is stored from its buffer (copied when scrambled);
    // any other is read from its start in blocks.
    if (const uint8_t* data = source.GetData(); data != nullptr && source.GetSize() == size)
        return WriteBorrowed(data, size);
    if (size != 0 && !source.Seek(0, STREAM_SEEK_BEGIN))
    {
        OX_LOG_ERROR("ox::CPackageCreator::WriteData", 1, "Failed to rewind %s stream.",
                     source.GetName().c_str());
        return Fail();
    }
    m_Scratch.resize(kScratchSize);
    uint32_t remaining = size;
    while (remaining != 0)
    {
        const uint32_t got = source.Read(m_Scratch.data(), std::min(remaining, kScratchSize));
        if (got == 0)
        {
            OX_LOG_ERROR("ox::CPackageCreator::WriteData", 1, "Failed to read from %s stream.",
                         source.GetName().c_str());
            return Fail();
        }
        if (!WriteOwned(m_Scratch.data(), got))
            return false;
        remaining -= got;
    }
    return true;
}

bool CPackageCreator::WriteOwned(uint8_t* bytes, uint32_t count)
{
    if (m_Scramble)
        Vlq::Scramble(bytes, count);
    return Emit(bytes, count);
}

bool CPackageCreator::WriteBorrowed(const uint8_t* bytes, uint32_t count)
{
    if (!m_Scramble)
        return Emit(bytes, count);
    m_Scratch.resize(kScratchSize);
    while (count != 0)
    {
        const uint32_t chunk = std::min(count, kScratchSize);
        std::memcpy(m_Scratch.data(), bytes, chunk);
        if (!WriteOwned(m_Scratch.data(), chunk))
            return false;
        bytes += chunk;
        count -= chunk;
    }
    return true;
}

bool CPackageCreator::Emit(const uint8_t* bytes, uint32_t count)
{
    if (m_Checksum)
        m_Check.Update(bytes, count);
    const uint32_t written = count == 0 ? 0 : m_Output->Write(bytes, count);
    m_Written += written;
    if (written != count)
    {
        OX_LOG_ERROR("ox::CPackageCreator::Emit", 1, "Failed to write to %s stream.", m_OutputName.c_str());
        return Fail();
    }
    return true;
}

bool CPackageCreator::Fail()
{
    m_Failed = true;
    return false;
}
} // namespace ox
