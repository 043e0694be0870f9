#pragma once
// A leaf of a sound tree: one or more sample files; it plays the first.
#include "Audio/ContainerContent.h"
#include <memory>
#include <vector>

namespace ox
{
class CSampleFile;

class CSample : public CContainerContent
{
public:
    CSample() = default;
    ~CSample() override;

    uint32_t GetChildCount() const override { return 0; }
    std::shared_ptr<ISoundComponent> GetChild(uint32_t) const override { return {}; }
    const char* GetTypeName() const override { return "CSample"; }
    void Play() override;
    void Stop() override;
    void ForceEnd() override;
    bool IsPlaying() const override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void CollectSoundObjects(std::vector<std::shared_ptr<ISoundLow>>& out) override;
    void CollectFileNames(std::vector<std::string>& out) const override;
    void FadeVolume(float target, float seconds) override;
    void MovePan(float target, float seconds) override;
    void StopLooping() override;
    void Update(float dt) override;
    void LoadData() override;
    void UnloadData() override;
    std::shared_ptr<ISoundInstance> Clone(bool share) const override;
    bool LoadFromXml(const IXMLNode* node) override;
    bool SaveToXml(IXMLNode* node) const override;
    void SetPaused(bool paused) override;
    void SetMasterVolume(float volume) override;
    void SetAmbientVolume(float) override {}
    void SetIndex(int16_t index) override;

    // Replaces the sample files by one for the name; false (nothing changes)
    // for an empty name.
    virtual bool SetFile(const std::string& name);
    const std::vector<std::shared_ptr<CSampleFile>>& GetFiles() const { return m_Files; }

protected:
    void HandDownTime(ETime kind, float seconds) override;

private:
    std::vector<std::shared_ptr<CSampleFile>> m_Files;
};
} // namespace ox
