#pragma once

// Plays a started application as a player would: low-level SDL events
// (pointer moves, button presses, keys, text) pushed into SDL's queue and
// taken by the host's window procedure, then one pass of the host's frame,
// the same order as the application's own loop. Widgets are found by name in
// the hierarchies the project shows and clicked in the middle of their world
// rectangle, turned into window pixels the way the input mapping turns window
// pixels into the engine's input space. Queries answer what a player sees.

#include "Utilities/MathTypes.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ox
{
class Application;
class CHierarchy;
class CHierarchyObject;
} // namespace ox

namespace ox::test
{
class CPlayDriver
{
public:
    // advance moves the host's frame clock on by the seconds (the tests'
    // manual counter); each frame moves it by frameSeconds.
    CPlayDriver(Application& application, std::function<void(double)> advance,
                double frameSeconds = 1.0 / 30.0);

    // ---- Frames ------------------------------------------------------------------------------
    // One pass of the loop: every queued event through the window procedure,
    // then a frame unless the window closed. False once it closed.
    bool Frame();
    void Frames(int count);
    // Frames until done answers true (checked before each frame) or the
    // window closed; false when maxFrames passed first.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600);

    // ---- Input (each step is followed by a frame, as a hand is slower than a frame) ---------
    void MoveMouse(const vec2& pixel);
    void Press(const vec2& pixel, bool down);
    void ClickAt(const vec2& pixel);
    // Moves onto the widget's middle, presses and releases. False (with the
    // reason in Failure()) when no shown widget has the name.
    bool Click(const std::string& name);
    // Presses at the widget's point (fractions of its width and height),
    // drags to the other point in steps and releases there.
    bool Drag(const std::string& name, const vec2& from, const vec2& to, int steps = 6);
    // A key down and up.
    void PressKey(SDL_Scancode code);
    // One text event per code point (UTF-8), as an input method sends them.
    void Type(const std::string& utf8);

    // ---- What the player sees ----------------------------------------------------------------
    // The shown object with the name: inside the top dialog first, then the
    // current map, the project's own hierarchy and the dialog hierarchies.
    std::shared_ptr<CHierarchyObject> Find(const std::string& name) const;
    // The window pixel of a point of the widget given in fractions of its
    // size ((0.5, 0.5): its middle); nothing when it is no 2-D object.
    std::optional<vec2> WindowPixelOf(CHierarchyObject& object, const vec2& at = {0.5f, 0.5f}) const;
    // The text the widget shows: a label's display text, a button's caption
    // text, an edit box's text; "<none>" without such a widget.
    std::string TextOf(const std::string& name) const;
    // The name of the dialog on top of the project's dialog stack ("" none).
    std::string TopDialog() const;
    // The current map's name ("" none).
    std::string CurrentMap() const;
    // Why the last Click or Drag failed.
    const std::string& Failure() const { return m_Failure; }

private:
    void Push(SDL_Event& event);
    uint32_t WindowId() const;

    Application& m_Application;
    std::function<void(double)> m_Advance;
    double m_FrameSeconds;
    vec2 m_Pointer{0.0f, 0.0f};
    bool m_Entered = false;
    std::string m_Failure;
};
} // namespace ox::test
