#pragma once

// A developer tool placed in a hierarchy: while the process-wide script mode
// is on, it works through a process-wide script of text tokens, one command
// per step at least 0.1 s apart: "goto" <location> switches the map through
// the console, "press" <F13..F24> releases that key on the key triggers of
// its hierarchy, "wait" <seconds> pauses (at most 10 s), "snap" asks the
// renderer for a screenshot. When the script is used up it quits the game.
// Whoever drives the tool fills the script and turns the mode on before the
// generator first updates; nothing in the engine does.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <deque>
#include <memory>
#include <string>

namespace ox
{
class CScreenshotGenerator : public CHierarchyObject
{
    OX_RTTI_CLASS(CScreenshotGenerator, CHierarchyObject)
public:
    void Update(float deltaTime) override;
    // In script mode: hides the system cursor kind and opens and locks the
    // inventory, so that every location is photographed alike.
    void EnterLocation() override;
    // Becomes the current generator, waits 1 s and registers the commands.
    void OnLoad() override;

    float GetWaitTimer() const { return m_WaitTimer; }

    // ---- Process-wide state --------------------------------------------------------
    static void SetScriptMode(bool on);
    static bool IsScriptMode();
    // The remaining tokens; commands and their arguments are taken from the front.
    static std::deque<std::string>& Script();
    // The generator loaded last, empty once it is gone.
    static std::shared_ptr<CScreenshotGenerator> GetCurrent();

    // Runs the command registered under the token; false (and an error) for
    // an unknown token.
    static bool ExecuteCommand(const std::string& token);
    // The commands; each takes its argument token from the script itself (the
    // empty text when the script has ended).
    static bool CommandGoTo();
    static bool CommandPress();
    static bool CommandWait();
    static bool CommandSnap();

private:
    float m_WaitTimer = 1.0f;
};
} // namespace ox
