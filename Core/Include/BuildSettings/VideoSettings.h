#pragma once

// The video part of a resources set: the target format of normal videos and
// that of full-screen videos, with the editor button that copies the first
// into the second.

#include "BuildSettings/SoundSettings.h"

#include <cstdint>

namespace ox
{
enum EVideoContainer : int32_t
{
    VC_OGG = 0,
    VC_WEBM = 1,
    VC_MP4 = 2,
    VC_BINK = 3,
};

enum EVideoCodec : int32_t
{
    VCD_THEORA = 0,
    VCD_VP8 = 1,
    VCD_H264 = 2,
    VCD_BINK = 3,
    VCD_VP9 = 4,
};

enum ECodecProfile : int32_t
{
    CP_BASELINE = 0,
    CP_MAIN = 1,
    CP_HIGH = 2,
};

struct SVideoFormat
{
    int32_t m_Container = VC_OGG;
    int32_t m_Codec = VCD_THEORA;
    int32_t m_CodecProfile = CP_HIGH;
    int32_t m_CodecLevel = 30;
    int32_t m_ReferenceFrames = 1;
    int32_t m_ReferenceBitrate = 4000;
    int32_t m_MinBitrate = 1000;
    int32_t m_MaxBitrate = 10000;
    int32_t m_MaxBufferSize = 10000;
    int32_t m_FrameRate = 0;
    float m_ScaleFromOriginal = 1.0f;
    bool m_OutsidePackages = false;
    float m_ExpectedFrameRate = 30.0f;

    bool operator==(const SVideoFormat& other) const = default;
};

class CBuildSettings_Videos : public CBuildSettings_Sounds
{
    OX_RTTI_CLASS(CBuildSettings_Videos, CBuildSettings_Sounds)
public:
    void ApplyPlatformDefaults() override;
    // "Copy settings from Target format" copies the target format into the
    // full-screen one.
    void OnPropertyChange(const CClassField& field) override;

    const SVideoFormat& GetTargetFormat() const { return m_TargetFormat; }
    const SVideoFormat& GetFullscreenTargetFormat() const { return m_FullscreenTargetFormat; }
    bool GetSourceFormat() const { return m_SourceFormat; }
    bool GetFullscreenSourceFormat() const { return m_FullscreenSourceFormat; }

private:
    bool m_SourceFormat = false;
    SVideoFormat m_TargetFormat;
    bool m_FullscreenSourceFormat = false;
    SVideoFormat m_FullscreenTargetFormat;
};
} // namespace ox
