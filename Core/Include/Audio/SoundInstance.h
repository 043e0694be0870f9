#pragma once
// The root of a sound tree: the loaded definition and every copy made for
// playing. It adds the playing-sound behaviour the sound manager relies on:
// the name, the live count shared by a definition and its copies, looping,
// the user and global pauses, the forced end, and the master, ambient and
// voice-over volumes.
#include "Audio/SoundContainer.h"
#include <memory>
#include <string>

namespace ox
{
class CSoundInstance : public CSoundContainer
{
public:
    CSoundInstance();
    ~CSoundInstance() override;

    const char* GetTypeName() const override { return "CSoundInstance"; }
    void Play() override;
    void ForceEnd() override;
    void Update(float dt) override;
    void SetPaused(bool paused) override;
    void SetMasterVolume(float volume) override;
    void SetAmbientVolume(float volume) override;
    void SetUserPaused(bool paused) override;
    std::shared_ptr<ISoundInstance> Clone(bool share) const override;
    bool LoadFromXml(const IXMLNode* node) override;
    bool SaveToXml(IXMLNode* node) const override;

    // A definition of one sample playing the file; always true.
    virtual bool CreateFromFile(const std::string& name);
    virtual bool IsForceEnded() const { return m_ForceEnded; }
    virtual const std::string& GetName() const { return m_Name; }
    virtual void SetName(const std::string& name) { m_Name = name; }
    virtual int32_t GetLiveCount() const { return *m_LiveCount; }
    virtual void SetVoiceover(bool voiceover) { m_Voiceover = voiceover; }
    virtual bool IsVoiceover() const { return m_Voiceover; }

    bool IsUserPaused() const { return m_UserPaused; }
    bool IsAmbient() const { return m_Ambient; }
    float GetMasterVolume() const { return m_MasterVolume; }
    float GetAmbientVolume() const { return m_AmbientVolume; }

    // Set and read directly by the callers that play sounds by group.
    int32_t m_GroupID = -1;

protected:
    std::shared_ptr<CSoundContainer> MakeEmpty() const override;

private:
    void HandDownMasterVolume();

    std::shared_ptr<int32_t> m_LiveCount;
    std::string m_Name;
    bool m_UserPaused = false;
    bool m_Ambient = false;
    bool m_ForceEnded = false;
    bool m_Voiceover = false;
    float m_MasterVolume = 1.0f;
    float m_AmbientVolume = 1.0f;
};
} // namespace ox
