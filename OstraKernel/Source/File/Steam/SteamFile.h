#pragma once

// A file in the Steam cloud, served wholly from memory: opening for reading
// fetches the whole file, and a file opened for writing reaches the cloud in
// one piece when it is closed (or destroyed). Only reading and writing are
// supported; the file keeps the Steam instance alive while it is open.

#include "File/Generic/FileInterface.h"
#include "KernelNamespace.h"

#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
class SteamImpl;

class SteamFile final : public FileInterface
{
public:
    SteamFile() = default;
    ~SteamFile() override;

    // name is the cloud file's name (the text behind "cloud:"); mode is
    // FILE_OPEN_READ or FILE_OPEN_WRITE. Fails silently when Steam is absent
    // or the file to read does not exist or cannot be read whole.
    bool Initialize(const std::string& name, uint32_t mode);

    // Writes a file opened for writing to the cloud unless nothing was
    // written; false when that write fails.
    bool Close() override;
    // Closes without writing anything to the cloud.
    void Discard() override;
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
    std::shared_ptr<SteamImpl> m_steam; // set while open
    std::string m_path;
    uint32_t m_mode = 0;
    std::vector<uint8_t> m_buffer;
    uint32_t m_position = 0;
};
} // namespace OX_KERNEL_NS
