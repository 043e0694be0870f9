#pragma once
// The leaf of a sound tree: one audio file played through one sound object of
// the audio device, with its own fades and the volume, pitch and pan handed
// down by its sample.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class ISoundLow;
class IXMLNode;

// Combines two pans (-1..1) so that a pan of 0 leaves the other unchanged and
// full left or right wins.
float PanCombine(float pan, float offset);

class CSampleFile
{
public:
    CSampleFile();
    // A copy for playing; with share the copy plays the source's loaded data.
    CSampleFile(const CSampleFile& source, bool share);
    CSampleFile(const CSampleFile&) = delete;
    CSampleFile& operator=(const CSampleFile&) = delete;
    virtual ~CSampleFile();

    virtual void Play();
    virtual void Stop();
    virtual bool IsPlaying() const;
    virtual void LoadData();
    virtual void UnloadData();
    virtual bool ReturnsTrue() const { return true; }
    virtual void SetVolume(float volume);
    virtual void SetPitch(float pitch);
    virtual void SetPan(float pan);
    virtual void SetLooped(bool looped);
    virtual void SetVolumeFactor(float factor);
    virtual void SetPitchFactor(float factor);
    virtual void SetPanOffset(float offset);
    virtual void InheritFadeInTime(float seconds);
    virtual void InheritFadeOutTime(float seconds);
    virtual void InheritForcedEndTime(float seconds);
    virtual void SetMasterVolume(float volume);
    virtual bool LoadFromXml(const IXMLNode* node);
    virtual bool SaveToXml(IXMLNode* node) const;
    virtual void Update(float dt);
    virtual void SetPaused(bool paused);
    virtual void ForceEnd();
    virtual void FadeVolume(float target, float seconds);
    virtual float GetDuration() const { return m_Duration; }
    virtual void SetFileName(const std::string& name);
    virtual void CollectSoundObjects(std::vector<std::shared_ptr<ISoundLow>>& out);
    virtual void CollectFileNames(std::vector<std::string>& out) const;
    virtual bool CreateSoundObject();

    const std::string& GetFileName() const { return m_FileName; }
    float GetVolume() const { return m_Volume; }
    float GetPitch() const { return m_Pitch; }
    float GetPan() const { return m_Pan; }
    float GetVolumeFactor() const { return m_VolumeFactor; }
    float GetPitchFactor() const { return m_PitchFactor; }
    float GetPanOffset() const { return m_PanOffset; }
    float GetFadeInTime() const { return m_FadeInTime; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    float GetForcedEndTime() const { return m_ForcedEndTime; }
    bool IsLooped() const { return m_Looped; }
    bool IsFading() const { return m_Fading; }
    const std::shared_ptr<ISoundLow>& GetSoundObject() const { return m_Sound; }
    void SetDepth(int16_t depth) { m_Depth = depth; }
    void SetIndex(int16_t index) { m_Index = index; }

private:
    void StartFade(float from, float to, float seconds);
    void ApplyVolume();

    std::string m_FileName;
    float m_Duration = 0.0f;
    float m_Pitch = 1.0f;
    float m_Pan = 0.0f;
    float m_Volume = 1.0f;
    float m_PitchFactor = 1.0f;
    float m_PanOffset = 0.0f;
    float m_VolumeFactor = 1.0f;
    float m_MasterVolume = 1.0f;
    std::shared_ptr<ISoundLow> m_Sound;
    bool m_Looped = false;
    bool m_Fading = false;
    bool m_Started = false;
    float m_FadeStart = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeRemaining = 0.0f;
    float m_FadeTotal = 0.0f;
    float m_FadeInTime = 0.0f;
    float m_FadeOutTime = 0.0f;
    float m_ForcedEndTime = 2.0f;
    bool m_FadeInTimeGiven = false;
    bool m_FadeOutTimeGiven = false;
    bool m_ForcedEndTimeGiven = false;
    bool m_IsPaused = false;
    int16_t m_Depth = 0;
    int16_t m_Index = 0;
};
} // namespace ox
