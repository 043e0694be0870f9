#pragma once

// What the widgets ask of the engine around them: fonts, translations, the
// device and window, and hit-map files. The engine core fills this in when it
// starts; until then, and in tests, the defaults answer as a headless desktop
// engine without fonts or dictionaries would.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ox
{
class CHierarchy;
class CHitmapImage;
class IAccelerometerReader;
class IGfxFont;
class IHeadTrackingService;
class IInput;
class IWidgetsInputManager;

struct SWidgetServices
{
    // The font of a name; empty when there is none.
    std::function<std::shared_ptr<IGfxFont>(const std::string&)> m_GetFont;
    // Translates a key into result; false when the dictionaries have no text
    // for it (result then holds the key). Without it every key is unknown.
    std::function<bool(const std::string& key, std::string& result)> m_Translate;
    // The locale system's dictionary-text test: for a dictionary key the
    // entry's own flag, for any other text whether it holds "$(" ... ")".
    // Without it only the reference test answers.
    std::function<bool(const std::string& text)> m_IsDictionaryText;
    // The device's platform code: 0 and 1 desktop, 4 Metro, 9 and 12
    // consoles, 10 and 11 televisions, others handheld.
    std::function<int32_t()> m_PlatformCode;
    // The window size the current project keeps (1024 by 768 without one).
    std::function<vec2()> m_WindowSize;
    // The offset vector of the core's load information, when it is active.
    std::function<bool(vec2&)> m_LoadInfoOffset;
    // Dots per inch of the screen.
    std::function<float()> m_Dpi;
    // Loads the one-bit hit map of a file; empty when it cannot be read.
    std::function<std::shared_ptr<CHitmapImage>(const std::string&)> m_LoadHitmap;
    // The locale system's current language; empty without one.
    std::function<std::string()> m_Language;
    // Shows the named cursor on a layer (an empty name ends it); false when
    // it was not set.
    std::function<bool(int32_t layer, const std::string& name)> m_SetCursor;
    // The engine's input object (modifier keys, on-screen keyboard); empty without one.
    std::function<std::shared_ptr<IInput>()> m_Input;
    // The file an image name stands for (the core's resource resolution);
    // false when nothing was resolved.
    std::function<bool(const std::string& name, std::string& file)> m_ResolveImageName;
    // A new accelerometer reader; none without one (the desktop kernels make none).
    std::function<std::unique_ptr<IAccelerometerReader>()> m_CreateAccelerometerReader;
    // The host's screen orientation (4 and 8 are the two landscape ones); 0 without a host.
    std::function<int32_t()> m_ScreenOrientation;
    // The head-tracking service; none without one.
    std::function<std::shared_ptr<IHeadTrackingService>()> m_HeadTracking;
    // Whether the hierarchy is the one its owner currently shows; without it
    // every hierarchy counts as shown.
    std::function<bool(const CHierarchy&)> m_IsCurrentHierarchy;
    // The engine core runs in its editing mode (a start-up parameter); false without it.
    std::function<bool()> m_EditingMode;
};

// The process-wide services; change them only while no widget works.
SWidgetServices& WidgetServices();

// Service answers with their headless defaults.
std::shared_ptr<IGfxFont> WidgetFont(const std::string& name);
bool WidgetTranslate(const std::string& key, std::string& result);
bool WidgetIsDictionaryText(const std::string& text);
// Whether the text holds "$(" followed later by ")".
bool HasTextReference(const std::string& text);
int32_t WidgetPlatformCode();
vec2 WidgetWindowSize();
float WidgetDpi();
std::string WidgetLanguage();
// The resolved file of an image name; the name itself when nothing resolves it.
std::string WidgetResolveImageName(const std::string& name);
// The engine's input object and its widgets input manager; empty without them.
std::shared_ptr<IInput> WidgetEngineInput();
std::shared_ptr<IWidgetsInputManager> WidgetInputManager();
bool WidgetEditingMode();
} // namespace ox
