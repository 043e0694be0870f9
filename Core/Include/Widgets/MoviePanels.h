#pragma once

// Panels whose image is a movie. A movie panel keeps a scenario (the "Fire
// Track Scenario") in step with the time of a sound and loads its movie only
// while it is visible. The first generation follows the current song; the
// second plays a soundtrack of its own in place of the background music and
// can show the movie as a 4:3 picture inside a wide screen.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

#include <memory>
#include <string>

namespace ox
{
class CAVSyncTimer2;
class CScenario;
class IAVSyncTimer;
class ISoundInstance;

class CMoviePanel : public CPanel
{
    OX_RTTI_CLASS(CMoviePanel, CPanel)
public:
    // The scenario that follows the movie; empty when it does not resolve.
    std::shared_ptr<CScenario> GetTrackScenario() const;
    // The music clock handed to the movie by the last Play (the movie owns it).
    std::shared_ptr<IAVSyncTimer> GetAVSyncTimer() const { return m_AVSyncTimer.lock(); }

    void Play() override;
    void Update(float deltaTime) override;
    void LoadResources() override;
    void OnVisibilityChange() override;

private:
    bool m_AVSync = true;
    float m_TimeOffset = 0.0f;
    reference_ptr<CScenario> m_FireTrackScenario;
    std::weak_ptr<IAVSyncTimer> m_AVSyncTimer;
};

class CMoviePanel2 : public CPanel
{
    OX_RTTI_CLASS(CMoviePanel2, CPanel)
public:
    std::shared_ptr<CScenario> GetTrackScenario() const;
    const std::shared_ptr<CAVSyncTimer2>& GetAVSyncTimer() const { return m_AVSyncTimer; }
    std::shared_ptr<ISoundInstance> GetSoundtrack() const { return m_Soundtrack.lock(); }
    // "Fullscreen movie" applies: set, the loaded content is wide and the
    // panel stands in a scene that is not a non-wide scene.
    bool IsFullscreenImage() const override;

    void Play() override;
    void Stop() override;
    void Update(float deltaTime) override;
    void LoadResources() override;
    void OnVisibilityChange() override;
    void Deinitialize(uint32_t reason) override;
    // The drawable-size hook: a 4:3 picture centred in the panel when
    // "Fullscreen movie" applies, the panel's size otherwise.
    void UpdateImageSize() override;
    void OnPropertyChange(const CClassField& field) override;

protected:
    // Plays the "Soundtrack" sound (stopping a former one) with a new clock.
    void StartSoundtrack();
    // Ends the soundtrack (kept playing when the movie ended by itself with
    // "Soundtrack Continue"), hands the music back after its fade, stops a
    // scenario that ran on its own and drops the clock.
    void StopSoundtrack(bool ended);
    void OnLoopHook() override;
    void OnPlayStopped(bool atEnd) override;

private:
    bool m_AVSync = true;
    float m_TimeOffset = 0.0f;
    bool m_FullscreenMovie = false;
    reference_ptr<CScenario> m_FireTrackScenario;
    std::string m_SoundtrackName;
    bool m_SoundtrackContinue = false;
    std::weak_ptr<ISoundInstance> m_Soundtrack;
    std::shared_ptr<CAVSyncTimer2> m_AVSyncTimer;
};
} // namespace ox
