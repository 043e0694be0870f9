#pragma once
// The inner nodes of a sound tree: a container plays all of its children
// together, a random container one child chosen by weight, a sequence
// container its children one after another; each with a random delay before
// and a random wait after, and looping.
#include "Audio/ContainerContent.h"
#include <deque>
#include <memory>
#include <vector>

namespace ox
{
class CSoundAction;
class CSoundModifier;

class CSoundContainer : public CContainerContent
{
public:
    CSoundContainer();
    ~CSoundContainer() override;

    uint32_t GetChildCount() const override { return uint32_t(m_Contents.size()); }
    std::shared_ptr<ISoundComponent> GetChild(uint32_t index) const override;
    const char* GetTypeName() const override { return "CSoundContainer"; }
    void Play() override;
    void Stop() override;
    void ForceEnd() override;
    bool IsPlaying() const override { return m_Playing; }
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

    virtual void SetUserPaused(bool) {}
    virtual void ReplayIfLooped();
    // Starts the children this play step is for.
    virtual void ExecutePlay();
    // Updates every child; whether any still plays.
    virtual bool UpdateChildren(float dt);

    float GetDelayMin() const { return m_DelayMin; }
    float GetDelayMax() const { return m_DelayMax; }
    float GetWaitAfterMin() const { return m_WaitAfterMin; }
    float GetWaitAfterMax() const { return m_WaitAfterMax; }
    const std::deque<std::shared_ptr<CSoundAction>>& GetActions() const { return m_Actions; }
    const std::vector<std::shared_ptr<ISoundInstance>>& GetContents() const { return m_Contents; }

protected:
    void HandDownTime(ETime kind, float seconds) override;
    // A node of the same kind without children, for Clone.
    virtual std::shared_ptr<CSoundContainer> MakeEmpty() const;
    // The copy of the container part into a node made by MakeEmpty.
    void CopyContainer(CSoundContainer& copy, bool share) const;
    // The queue of one pass: wait, play, wait; with the log of the waits.
    void QueuePass();
    void AppendWait(float seconds);
    void AppendPlay();

    float m_DelayMin = 0.0f;
    float m_DelayMax = 0.0f;
    float m_WaitAfterMin = 0.0f;
    float m_WaitAfterMax = 0.0f;
    std::deque<std::shared_ptr<CSoundAction>> m_Actions;
    std::vector<std::shared_ptr<CSoundModifier>> m_Modifiers;
    std::vector<std::shared_ptr<ISoundInstance>> m_Contents;
};

class CRandomContainer : public CSoundContainer
{
public:
    const char* GetTypeName() const override { return "CRandomContainer"; }
    void ExecutePlay() override;

protected:
    std::shared_ptr<CSoundContainer> MakeEmpty() const override;
};

class CSequenceContainer : public CSoundContainer
{
public:
    const char* GetTypeName() const override { return "CSequenceContainer"; }
    void Play() override;
    void ExecutePlay() override;

protected:
    std::shared_ptr<CSoundContainer> MakeEmpty() const override;

private:
    uint32_t m_NextIndex = 0;
};

// A value drawn evenly from [low, high] with the engine's generator.
float DrawSoundRange(float low, float high);
} // namespace ox
