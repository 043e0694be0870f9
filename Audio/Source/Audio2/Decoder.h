#pragma once
// A decoder turns a sound file into interleaved PCM bytes on demand. Positions
// and sizes are bytes of the decoded stream. The audio system keeps one closed
// prototype per class, probes files with it and clones it for every sound.
#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IAudioFile;
struct WAVEFORMATEX;

class IDecoder
{
public:
    virtual ~IDecoder() = default;
    // A new, closed decoder of the same class.
    virtual std::shared_ptr<IDecoder> Clone() = 0;
    // Whether this class decodes the file; the file's position is restored.
    virtual bool Probe(const std::shared_ptr<IAudioFile>& file) = 0;
    virtual bool Init(const std::shared_ptr<IAudioFile>& file) = 0;
    virtual void Close() = 0;
    // Decodes up to bytes into destination; delivered says how many came.
    virtual bool Read(void* destination, uint32_t bytes, uint32_t& delivered) = 0;
    virtual bool Seek(uint32_t position) = 0;
    virtual uint32_t GetPosition() = 0;
    virtual uint32_t GetSize() = 0;
    // The output format; null while closed.
    virtual const WAVEFORMATEX* GetFormat() = 0;
    virtual std::string GetName() = 0;
};
} // namespace ox
