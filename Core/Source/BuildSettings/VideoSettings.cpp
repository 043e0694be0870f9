#include "BuildSettings/VideoSettings.h"

#include "SettingsDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_Videos, "CBuildSettings_Videos", 0)

namespace
{
constexpr const char* kVideos = "Videos";
constexpr const char* kTargetFormat = "Target format";
constexpr const char* kFullscreenTargetFormat = "Fullscreen Video Target format";
constexpr const char* kCopySettings = "Copy settings from Target format";

// The thirteen fields of one target format at its offset in the object.
void DeclareVideoFormat(const std::shared_ptr<CClassTypeInfo>& type, size_t at, const char* group)
{
    using settings::AddField;
    using F = SVideoFormat;
    const uint32_t listed = BSF_PICKED_FROM_LIST | BSF_SETTING;
    AddField<int32_t>(type, at + offsetof(F, m_Container), {kVideos, group, "Container", listed});
    AddField<int32_t>(type, at + offsetof(F, m_Codec), {kVideos, group, "Codec", listed});
    AddField<int32_t>(type, at + offsetof(F, m_CodecProfile), {kVideos, group, "Codec profile", listed});
    AddField<int32_t>(type, at + offsetof(F, m_CodecLevel), {kVideos, group, "Codec level", BSF_SETTING});
    AddField<int32_t>(type, at + offsetof(F, m_ReferenceFrames),
                      {kVideos, group, "Reference frames", BSF_SETTING});
    AddField<int32_t>(type, at + offsetof(F, m_ReferenceBitrate),
                      {kVideos, group, "Reference bitrate", BSF_SETTING});
    AddField<int32_t>(type, at + offsetof(F, m_MinBitrate), {kVideos, group, "Min bitrate", BSF_SETTING});
    AddField<int32_t>(type, at + offsetof(F, m_MaxBitrate), {kVideos, group, "Max bitrate", BSF_SETTING});
    AddField<int32_t>(type, at + offsetof(F, m_MaxBufferSize),
                      {kVideos, group, "Max buffer size", BSF_SETTING});
    AddField<int32_t>(type, at + offsetof(F, m_FrameRate), {kVideos, group, "Frame rate", BSF_SETTING});
    AddField<float>(type, at + offsetof(F, m_ScaleFromOriginal),
                    {kVideos, group, "Scale from original", BSF_SETTING})
        << FieldPrecision{4};
    AddField<bool>(type, at + offsetof(F, m_OutsidePackages),
                   {kVideos, group, "Outside packages", BSF_SETTING});
    AddField<float>(type, at + offsetof(F, m_ExpectedFrameRate),
                    {kVideos, group, "Expected frame rate", BSF_SETTING});
}
} // namespace

bool CBuildSettings_Videos::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Videos;
    OX_SETTINGS_FIELD(type, C, m_SourceFormat, kVideos, "", "Source fromat", BSF_SETTING);
    DeclareVideoFormat(type, offsetof(C, m_TargetFormat), kTargetFormat);
    OX_SETTINGS_FIELD(type, C, m_FullscreenSourceFormat, kVideos, "", "Fullscreen Video Source fromat",
                      BSF_SETTING);
    DeclareVideoFormat(type, offsetof(C, m_FullscreenTargetFormat), kFullscreenTargetFormat);
    settings::AddButton(type, kVideos, kFullscreenTargetFormat, kCopySettings);
    return true;
}

void CBuildSettings_Videos::ApplyPlatformDefaults()
{
    Super::ApplyPlatformDefaults();
    m_TargetFormat.m_Container = VC_WEBM;
    m_TargetFormat.m_Codec = VCD_VP8;
    m_TargetFormat.m_ReferenceBitrate = 4000;
    m_TargetFormat.m_MinBitrate = 1000;
    switch (GetParentPlatform())
    {
    case BP_WINDOWS:
    case BP_MACOSX:
    case BP_ANDROID_TV:
        m_TargetFormat.m_ScaleFromOriginal = 0.67f;
        break;
    case BP_IOS:
    case BP_ANDROID:
    case BP_METRO:
        m_TargetFormat.m_ScaleFromOriginal = 0.375f;
        break;
    default:
        m_TargetFormat.m_ScaleFromOriginal = 0.5f;
        break;
    }
    m_FullscreenTargetFormat = m_TargetFormat;
    m_FullscreenSourceFormat = m_SourceFormat;
}

void CBuildSettings_Videos::OnPropertyChange(const CClassField& field)
{
    if (IsField(field, kFullscreenTargetFormat, kCopySettings))
    {
        m_FullscreenTargetFormat = m_TargetFormat;
        m_FullscreenSourceFormat = m_SourceFormat;
        ReportAllFieldsChanged();
    }
    Super::OnPropertyChange(field);
}
} // namespace ox
