#pragma once
// The byte sources the audio system and its decoders read sound files from,
// and the file systems that open them by name. Sizes and positions are signed
// 32-bit byte counts: files of 2 GiB and more are not supported.
#include <memory>
#include <string>

namespace ox
{
class IAudioFile
{
public:
    virtual ~IAudioFile() = default;
    virtual bool IsOpen() = 0;
    virtual int GetSize() = 0;
    virtual int GetPosition() = 0;
    virtual std::string GetName() = 0;
    // The bytes read (fewer at the end).
    virtual int Read(void* buffer, int bytes) = 0;
    // Moves forward; refuses to go past the end and then stays where it is.
    virtual bool Skip(int bytes) = 0;
    // origin 0 from the start, 1 from the position, 2 back from the end. -1 is
    // failure, any other value success.
    virtual int Seek(int offset, int origin) = 0;
    // An absolute position 0..size; -1 is failure, any other value success.
    virtual int SetPosition(int position) = 0;
};

class IAudioFileSystem
{
public:
    virtual ~IAudioFileSystem() = default;
    // Empty when the file cannot be opened.
    virtual std::shared_ptr<IAudioFile> OpenFile(const std::string& name) = 0;
};
} // namespace ox
