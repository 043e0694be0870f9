#pragma once

// What start-up makes of its parameters before any manager runs: the
// configuration keys it writes, the renderer it picks and the low-resources
// decision.

#include "Utilities/MathTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IConfig;
struct SStartupParams;

// The fixed core values ("FileSystem.RootPaths" "Game", "Helpers.Enabled" 0,
// "USE_SAVE" 1, "UseAtlas" 1, "NO_SOUND" 0, "NO_MUSIC" 0, "FONT_FILE"
// "fonts.vellfont", "PROFILES_IN_GAME_DIR" 0), replacing what the file gave,
// then every value the record gives, replacing both.
void ApplyStartupConfiguration(IConfig& config, const SStartupParams& params);
// "LANGUAGES" (all, joined by ',') and "CURRENT_LANGUAGE" (the first), upper
// case; nothing for an empty list.
void ApplyPreferredLanguages(IConfig& config, const std::vector<std::string>& languages);

// The renderer code of a name, ignoring ASCII case: D3D11 8, D3D10 7, D3D9 1,
// D3D9SL/D3D9S 5, OpenGL/GL 2, OpenGLSL/GLSL 6, "Null" 0, anything else 4.
int RendererCodeFromName(std::string_view name);
// The code of "RendererType", or of "Renderer" when that holds no text; 4
// without a configuration.
int ChooseRendererCode(const IConfig* config);

// True when the integer key reads exactly 1 ("NO_SOUND", "NO_MUSIC").
bool IsExactlyOne(const IConfig& config, std::string_view key);

// The low-resources decision. limitText is the device preset's
// "LowResourcesResolution" (nullopt: the device lacks it; "" without a
// device); firstDisplayMode the preset's first display mode, when it has one.
bool DecideLowResources(const SStartupParams& params, const std::optional<std::string>& limitText,
                        const std::optional<vec2>& firstDisplayMode);

// The languages of the localisation test: the text lower-cased and split at
// blanks and commas; every build language (lower-cased) for "all", an empty
// text or one without pieces.
std::vector<std::string> LocalizeTestLanguages(std::string_view text,
                                               const std::vector<std::string>& buildLanguages);
} // namespace ox
