#pragma once
// The platform-independent audio system: keeps the loaded sound buffers, hands
// out sound controllers, finds decoders, ramps the master volume and runs the
// worker thread that refills streamed buffers and reclaims ended ones. The
// platform (cDSAudioSystem) starts and stops it and owns the hardware.
#include "Threading/Mutex.h"
#include "Threading/Thread.h"
#include <atomic>
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IAudioFile;
class IAudioFileSystem;
class IDecoder;
class ISoundControler;
class cSoundBuffer;

class IAudioSystem
{
public:
    virtual ~IAudioSystem() = default;
    virtual bool Initialize(void* window) = 0;
    virtual bool Deinitialize() = 0;
    virtual std::shared_ptr<IAudioFile> OpenFile(const std::string& name) = 0;
    virtual std::shared_ptr<ISoundControler> LoadSound(const std::string& name, bool streaming) = 0;
    virtual std::shared_ptr<ISoundControler>
    DuplicateController(const std::shared_ptr<ISoundControler>& c) = 0;
    virtual void SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem) = 0;
    virtual void RegisterDecoder(std::shared_ptr<IDecoder> decoder) = 0;
    virtual std::shared_ptr<IDecoder> FindDecoder(const std::shared_ptr<IAudioFile>& file) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

class cAudioSystem : public IAudioSystem
{
public:
    // A streamed buffer's hardware size, and the sizes above which sounds
    // stream when asked to and always.
    static constexpr uint32_t kStreamedHardwareBytes = 262144;
    static constexpr uint32_t kStreamAlwaysAbove = 5242880;
    // The worker's period; the master-volume ramp steps by it.
    static constexpr uint32_t kWorkerPeriodMs = 4;

    cAudioSystem() = default;
    ~cAudioSystem() override;

    std::shared_ptr<IAudioFile> OpenFile(const std::string& name) override;
    std::shared_ptr<ISoundControler> DuplicateController(const std::shared_ptr<ISoundControler>& c) override;
    void SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem) override;
    void RegisterDecoder(std::shared_ptr<IDecoder> decoder) override;
    std::shared_ptr<IDecoder> FindDecoder(const std::shared_ptr<IAudioFile>& file) override;
    void SetVolume(float volume) override;
    float GetVolume() override;
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;
    void Suspend() override {}
    void Resume() override {}

    void SetSelf(const std::shared_ptr<cAudioSystem>& self) { m_Self = self; }
    // Levels: 0 information, 1 warning, 2 error, 3 critical.
    static void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One worker pass; the caller holds the lock.
    void Update();
    virtual bool IsActive() = 0;
    virtual void ApplyMasterVolume(float gain) = 0;

    // One whole worker pass (the platform's mixing, then Update) under the
    // lock: what the worker runs every period, and what tests run by hand.
    void RunPass();

    Mutex& GetLock() { return m_Lock; }
    // The buffer joins the active list unless it is there already.
    void AddActive(const std::shared_ptr<cSoundBuffer>& buffer);
    float GetFadeFactor() const { return m_FadeFactor; }
    size_t GetBufferCount() const { return m_AllBuffers.size(); }
    size_t GetActiveCount() const { return m_ActiveBuffers.size(); }

    // The process-wide current audio system: set while one runs.
    static std::shared_ptr<cAudioSystem> GetCurrent();

protected:
    static void SetCurrent(const std::shared_ptr<cAudioSystem>& system);
    // The platform's part of a pass, before Update (the mixing).
    virtual void MixPass() {}
    bool StartWorker();
    void StopWorker();
    void AddBuffer(const std::shared_ptr<cSoundBuffer>& buffer);

    std::shared_ptr<IAudioFileSystem> m_FileSystem;
    std::weak_ptr<cAudioSystem> m_Self;
    std::vector<std::shared_ptr<cSoundBuffer>> m_ActiveBuffers;
    std::vector<std::shared_ptr<cSoundBuffer>> m_AllBuffers;
    std::vector<std::shared_ptr<IDecoder>> m_Decoders;
    float m_FadeFactor = 1.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeRate = 1.0f;
    float m_Volume = 1.0f;
    Mutex m_Lock;

private:
    static int WorkerBody(void* userData, Thread* thread);
    void StartFade(float target, float seconds);

    Thread m_Worker;
    bool m_StopRequested = false;
    std::atomic<bool> m_WorkerRunning{false};
};
} // namespace ox
