#pragma once

// The visual-scripting system's tool support as far as the engine core sets it
// up and releases it. Until the blueprint system is built it only remembers
// whether the core runs in tool mode.

namespace ox
{
namespace BlueprintToolSupport
{
// Sets the support up on the first call and hands it the tool-mode flag.
void SetToolMode(bool toolMode);
bool IsSetUp();
bool IsToolMode();
// Releases what SetToolMode set up; safe when nothing was set up.
void Release();
} // namespace BlueprintToolSupport
} // namespace ox
