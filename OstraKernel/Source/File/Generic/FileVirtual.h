#pragma once

// The back end of "http:" and "local:" files: one file of the registered
// storage of the virtual file system (the HTTP storage), behind the file
// layer's interface.

#include "File/Generic/FileInterface.h"
#include "File/Generic/IStorage.h"

#include <memory>

namespace OX_KERNEL_NS
{
class FileVirtual final : public FileInterface
{
public:
    explicit FileVirtual(std::unique_ptr<VirtualFileSystem::IFile> file) : m_file(std::move(file)) {}

    bool Close() override
    {
        m_file->Close();
        return true;
    }
    bool SetSize(uint32_t size) override { return m_file->SetSize(size); }
    uint32_t GetSize() override { return m_file->GetSize(); }
    bool IsEof() override { return m_file->IsEof(); }
    bool Seek(int32_t offset, int origin) override { return m_file->Seek(offset, origin); }
    uint32_t Tell() override { return m_file->Tell(); }
    int32_t ReadByte() override { return m_file->ReadByte(); }
    int32_t WriteByte(uint8_t byte) override { return m_file->WriteByte(byte); }
    uint32_t Read(void* destination, uint32_t count) override { return m_file->Read(destination, count); }
    uint32_t Write(const void* source, uint32_t count) override { return m_file->Write(source, count); }
    // The storage keeps its files in memory: there is nothing to flush.
    bool Flush() override { return true; }

private:
    std::unique_ptr<VirtualFileSystem::IFile> m_file;
};
} // namespace OX_KERNEL_NS
