#pragma once

// A widget that shows an image: a texture, or a frame animation held in one
// texture. Every animation operation forwards to the image drawable made when
// the panel is loaded or created; each animation event runs its hook, its
// trigger, its action list and its script event in that order.

#include "HierarchyAndObjects/BuildRoles.h"
#include "Interfaces/2D/IGfxObject2D.h"
#include "Widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IGfxImage2D;

class CPanel : public CWidget, public IPanelRole
{
    OX_RTTI_CLASS(CPanel, CWidget)
public:
    // Bits of the flags word.
    enum : uint32_t
    {
        AutostartOnceFlag = 0x40,
        LoopedFlag = 0x80,
        AutostartFlag = 0x100,
    };
    // The saved animation state.
    enum : uint32_t
    {
        ImageStateLayout = 0x80000000u,
        ImageStatePlaying = 0x40000000u,
        ImageStatePaused = 0x20000000u,
        ImageStateLooped = 0x10000000u,
        ImageStateControlMask = 0xFF000000u,
        ImageStateFrameMask = 0x00FFFFFFu,
        CustomDataId = 1,
    };

    CPanel();
    ~CPanel() override;

    // ---- Image -----------------------------------------------------------------
    const std::string& GetTextureName() const override { return m_TextureName; }
    // Reports the field change (which reloads the image) when the name differs.
    virtual void SetTextureName(const std::string& name);
    EGfxAlphaMode::TYPE GetAlphaMode() const { return static_cast<EGfxAlphaMode::TYPE>(m_AlphaMode); }
    void SetAlphaMode(EGfxAlphaMode::TYPE mode);
    EGfxTextureFiltering::TYPE GetTextureFilteringMode() const
    {
        return static_cast<EGfxTextureFiltering::TYPE>(m_TextureFiltering);
    }
    void SetTextureFilteringMode(EGfxTextureFiltering::TYPE mode);
    uint32_t GetPreviewFrame() const { return m_PreviewFrame; }
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return m_Image; }
    // Makes the image drawable when the resolved texture name is not empty,
    // configures it from the panel and applies the animation state a save
    // restored (frame 0 when none); "Preview Frame" then reads the image's
    // frame. Run by OnLoad and by OnCreate of a panel not loaded.
    void CreateImage();
    virtual void AdjustToTextureSize();
    // Keep the texture's aspect; nothing without an image or with a texture
    // side of 0.
    void SetHeightKeepAspect(float height);
    void SetWidthKeepAspect(float width);
    // Gives the image the panel's size (also called AdjustImageSize).
    virtual void UpdateImageSize();
    // The texture rectangle the image shows (left, top, right, bottom; also
    // called GetUVRect).
    virtual void GetTextureCoords(float& left, float& top, float& right, float& bottom) const;
    // The image option passed to the image: its texture repeats (also called
    // GetImageOption).
    virtual bool GetNoTextureClamp() const { return false; }
    // The image covers the screen (movie panels).
    virtual bool IsFullscreenImage() const { return false; }

    // ---- Animation -----------------------------------------------------------------
    virtual void Play();
    virtual void Stop();
    virtual void Pause();
    virtual void Unpause();
    virtual void Resume() { Unpause(); }
    virtual bool JumpToEnd();
    virtual bool IsPlaying() const;
    bool IsLooped() const { return (m_BoolFields & LoopedFlag) != 0; }
    virtual void SetLooped(bool looped);
    virtual void SetFrame(uint32_t frame);
    virtual bool SetAnimationTime(float seconds);
    virtual uint32_t GetFrameCount() const;
    virtual bool IsPaused() const;
    virtual float GetAnimationTime() const;
    virtual void SetAnimationDuration(float seconds);
    virtual float GetAnimationDuration() const;
    float GetDurationRatio() const { return m_DurationRatio; }
    void SetDurationRatio(float ratio) { m_DurationRatio = ratio; }
    virtual void SetFastForwardRestricted(bool restricted) { m_FastForwardRestricted = restricted; }
    bool IsAutostart() const { return (m_BoolFields & AutostartFlag) != 0; }
    // False when looped; otherwise playing, and with the fast-forward
    // restriction only while the hierarchy's fast-forward mode has bit 0.
    bool IsAnimationPending() const;

    // ---- Event sequences: hook, trigger, action list, script event ---------------------
    void RaiseOnPlay();
    void RaiseOnLoop();
    void RaiseOnEnd();
    void RaiseOnPause();
    void RaiseOnResume();
    void RaiseOnStop(bool atEnd);

    // ---- Inherited -------------------------------------------------------------------
    void Update(float deltaTime) override;
    void EnterLocation() override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    bool CanFastForward(float& time) override;
    void FastForward() override;
    void StartHighlighter(bool transformAnimation) override;
    void StartHighlighter(const SHighlightSettings& settings) override;
    void HighlighterEnded() override;
    void OnPropertyChange(const CClassField& field) override;
    bool HasCustomData(bool binary) const override;
    bool SaveCustomData(IStreamWriter& writer) override;
    bool LoadCustomData(IStreamReader& reader, const SLoadContext& context) override;
    bool CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter) override;

protected:
    virtual void OnPlayStarted() {}
    virtual void OnPlayEnded() {}
    virtual void OnLoopHook() {}
    virtual void OnPlayPaused() {}
    virtual void OnPlayResumed() {}
    virtual void OnPlayStopped(bool) {}

private:
    // Texture, modes, colour, size, rectangle, visibility, frame and option,
    // in the order a new image takes them.
    void ConfigureNewImage(const std::string& texture);
    void ApplyTextureCoords();

    std::string m_TextureName;
    // The saved numbers of EGfxAlphaMode and EGfxTextureFiltering.
    uint8_t m_AlphaMode = EGfxAlphaMode::OPAQUE;
    uint8_t m_TextureFiltering = EGfxTextureFiltering::LINEAR;
    uint32_t m_PreviewFrame = 0;
    uint32_t m_LoadedImageState = 0;
    std::shared_ptr<IGfxImage2D> m_Image;
    float m_DurationRatio = 1.0f;
    bool m_FastForwardRestricted = false;
};
} // namespace ox
