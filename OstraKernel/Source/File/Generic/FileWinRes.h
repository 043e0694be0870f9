#pragma once

// A read-only file over a resource linked into the binary (see
// WinResources.h), served wholly from memory.

#include "File/Generic/FileInterface.h"

#include <string>

namespace OX_KERNEL_NS
{
class FileWinRes final : public FileInterface
{
public:
    FileWinRes() = default;

    // path is "NAME:TYPE". Fails without a message for any mode but reading, a
    // malformed path, a module part ("NAME:TYPE:MODULE": other modules are
    // never opened) and a resource that is not registered.
    bool Initialize(const std::string& path, uint32_t mode);

    bool Close() override;
    bool SetSize(uint32_t size) override;
    uint32_t GetSize() override;
    bool IsEof() override;
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override;
    int32_t ReadByte() override;
    int32_t WriteByte(uint8_t byte) override;
    uint32_t Read(void* destination, uint32_t count) override;
    uint32_t Write(const void* source, uint32_t count) override;
    bool Flush() override;

private:
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
};
} // namespace OX_KERNEL_NS
