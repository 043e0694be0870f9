#pragma once
// The nodes of a sound tree as callers see them: navigation, and the playing
// operations every node has. The root of a tree and every playing copy is a
// CSoundInstance; callers hold them through this interface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class ISoundLow;
class IXMLNode;

class ISoundComponent
{
public:
    virtual ~ISoundComponent() = default;
    virtual uint32_t GetChildCount() const = 0;
    // Empty when the index is out of range.
    virtual std::shared_ptr<ISoundComponent> GetChild(uint32_t index) const = 0;
    virtual const char* GetTypeName() const = 0;
};

class ISoundInstance : public ISoundComponent
{
public:
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void ForceEnd() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void CollectSoundObjects(std::vector<std::shared_ptr<ISoundLow>>& out) = 0;
    virtual void CollectFileNames(std::vector<std::string>& out) const = 0;
    virtual void InheritForcedEndTime(float seconds) = 0;
    virtual void FadeVolume(float target, float seconds) = 0;
    virtual void MovePan(float target, float seconds) = 0;
    virtual void StopLooping() = 0;
    virtual int32_t GetWeight() const = 0;
    virtual void Update(float dt) = 0;
    virtual void LoadData() = 0;
    virtual void UnloadData() = 0;
    // A copy of the subtree; with share its sample files play this tree's
    // loaded data, otherwise they need LoadData.
    virtual std::shared_ptr<ISoundInstance> Clone(bool share) const = 0;
    virtual bool LoadFromXml(const IXMLNode* node) = 0;
    virtual bool SaveToXml(IXMLNode* node) const = 0;
    virtual void SetVolumeFactor(float factor) = 0;
    virtual void SetPitchFactor(float factor) = 0;
    virtual void SetPanOffset(float offset) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void InheritFadeInTime(float seconds) = 0;
    virtual void InheritFadeOutTime(float seconds) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetAmbientVolume(float volume) = 0;
    virtual void SetIndex(int16_t index) = 0;
};
} // namespace ox
