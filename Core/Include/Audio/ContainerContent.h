#pragma once
// The fields and parameter flow every node of a sound tree shares: own pitch,
// pan and volume (0..100 inside the tree), the factors handed down by the
// parent, the fade times handed to the sample files, looping and weight.
#include "Audio/ISoundInstance.h"

namespace ox
{
class CContainerContent : public ISoundInstance
{
public:
    void SetVolumeFactor(float factor) override;
    void SetPitchFactor(float factor) override;
    void SetPanOffset(float offset) override;
    int32_t GetWeight() const override { return m_Weight; }
    // Each sets the node's time unless the file gave it, then hands the
    // node's time of that kind to its children or sample files.
    void InheritFadeInTime(float seconds) override;
    void InheritFadeOutTime(float seconds) override;
    void InheritForcedEndTime(float seconds) override;
    void SetIndex(int16_t index) override { m_Index = index; }
    void SetDepth(int16_t depth) { m_Depth = depth; }

    float GetVolume() const { return m_Volume; }
    float GetPan() const { return m_Pan; }
    float GetPitch() const { return m_Pitch; }
    float GetVolumeFactor() const { return m_VolumeFactor; }
    float GetPanOffset() const { return m_PanOffset; }
    float GetPitchFactor() const { return m_PitchFactor; }
    float GetFadeInTime() const { return m_FadeInTime; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    float GetForcedEndTime() const { return m_ForcedEndTime; }
    bool IsLooped() const { return m_Looped; }
    int16_t GetDepth() const { return m_Depth; }
    int16_t GetIndex() const { return m_Index; }

protected:
    CContainerContent() = default;
    // Copies the common fields; a copy is not playing and has no index.
    void CopyCommon(const CContainerContent& source);
    // The attributes every node reads; the fade times keep the node's value
    // when absent.
    void ReadCommon(const IXMLNode& node);
    void WriteCommon(IXMLNode& node) const;
    enum class ETime
    {
        FadeIn,
        FadeOut,
        ForcedEnd
    };
    // Hands the node's time of that kind to its children or sample files.
    virtual void HandDownTime(ETime kind, float seconds) = 0;

    float m_Pitch = 1.0f;
    float m_Pan = 0.0f;
    float m_Volume = 1.0f;
    float m_PitchFactor = 1.0f;
    float m_PanOffset = 0.0f;
    float m_VolumeFactor = 1.0f;
    float m_FadeInTime = 0.0f;
    float m_FadeOutTime = 0.0f;
    float m_ForcedEndTime = 2.0f;
    bool m_Looped = false;
    bool m_Playing = false;
    bool m_FadeInTimeGiven = false;
    bool m_FadeOutTimeGiven = false;
    bool m_ForcedEndTimeGiven = false;
    int32_t m_Weight = 1;
    int16_t m_Depth = 0;
    int16_t m_Index = -1;
};
} // namespace ox
