#pragma once

// The shared fixture of widget tests that need the whole engine around them:
// the engine core started on the null renderer over a temporary game folder,
// a test project, a dictionary the test fills, two fonts and input that enters
// as low-level events, so that clicks, drags, keys and text pass the input
// object and the widgets input manager as they do in the game.
//
// Fonts (both through the renderer's font manager):
// - kTestFont: every glyph advances 10 pixels and is 10 wide; ascender 16,
//   descender -4, line height 20. It holds ASCII, Latin-1, Latin Extended-A
//   and the ideographs U+4E00-U+4E3F and U+3000-U+303F.
// - kUnicodeFont: DejaVu Sans at 20 px through FreeType (tests that need it
//   skip when the face is not installed: HasUnicodeFont).
//
// Frames: Frame() advances the kernel clock, runs the input object's update
// over the scene, then the scene's Update and PreRenderAndRender.

#include "Utilities/MathTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class CClassTypeInfo;
class CHierarchy;
class CHierarchyObject;
class CNewInput;
class CProject;
class CVell;
class IGfxFont;
class IWidgetsInputManager;
} // namespace ox

namespace ox::test
{
class CScriptedSource;
class ManualInputClock;

inline constexpr const char* kTestFont = "Test";
inline constexpr const char* kUnicodeFont = "DejaVu";
// The fixed advance and line height of kTestFont.
inline constexpr float kTestGlyphWidth = 10.0f;
inline constexpr float kTestLineHeight = 20.0f;
// The window (and input area) of the fixture, in game pixels.
inline constexpr float kWindowWidth = 1024.0f;
inline constexpr float kWindowHeight = 768.0f;
// One frame at 60 Hz.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

class WidgetFixture : public ::testing::Test
{
protected:
    WidgetFixture();
    ~WidgetFixture() override;
    void SetUp() override;
    void TearDown() override;

    // ---- Objects --------------------------------------------------------------------------
    // An object of class T in the scene (under parent, else on the root level).
    template <class T>
    std::shared_ptr<T> Make(const std::string& name,
                            const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::dynamic_pointer_cast<T>(CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }
    // A widget-like object of class T placed at (x, y) with the size.
    template <class T>
    std::shared_ptr<T> MakeAt(const std::string& name, float x, float y, float width, float height,
                              const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        std::shared_ptr<T> object = Make<T>(name, parent);
        if (object)
        {
            object->SetPosition(vec2{x, y});
            object->SetWidth(width);
            object->SetHeight(height);
        }
        return object;
    }
    std::shared_ptr<CHierarchyObject> CreateObject(const std::string& name, const CClassTypeInfo* type,
                                                   const std::shared_ptr<CHierarchyObject>& parent);

    // ---- Frames -------------------------------------------------------------------------
    // One frame of the given length (kernel clock advanced in whole
    // milliseconds): input update, scene update, pre-render and render.
    void Frame(float seconds = kFrameSeconds);
    // count frames of the given length.
    void Frames(int count, float seconds = kFrameSeconds);
    // Frames of kFrameSeconds until seconds have passed.
    void Run(float seconds);

    // ---- Input (queued; delivered by the next Frame) ---------------------------------------
    // Buttons: 0 left, 1 right, 2 middle. Modifiers as the input queue numbers them.
    void MouseMove(const vec2& position, uint32_t modifiers = 0);
    void MouseDown(const vec2& position, int32_t button = 0, uint32_t modifiers = 0);
    void MouseUp(const vec2& position, int32_t button = 0, uint32_t modifiers = 0);
    // Move, press and release, one frame each.
    void Click(const vec2& position, int32_t button = 0);
    // Press at from, move in steps (a frame each) to to, release there.
    void Drag(const vec2& from, const vec2& to, int steps = 8, int32_t button = 0);
    void KeyDown(int32_t key, uint32_t modifiers = 0);
    void KeyUp(int32_t key, uint32_t modifiers = 0);
    // Down and up in one frame.
    void Key(int32_t key, uint32_t modifiers = 0);
    // One character event (a Unicode code point; 8 Backspace, 9 Tab, 13 Enter,
    // 27 Escape), delivered by the next frame.
    void Char(uint32_t codePoint);
    // One character event per code point of the UTF-8 text, then a frame.
    void Type(std::string_view utf8);
    void TouchBegin(int32_t id, const vec2& position);
    void TouchMove(int32_t id, const vec2& position);
    void TouchEnd(int32_t id, const vec2& position);
    // Begin, end, one frame each.
    void Tap(const vec2& position, int32_t id = 1);

    // ---- Dictionary and language ----------------------------------------------------------
    // Replaces the dictionary's texts.
    void SetDictionary(const std::map<std::string, std::string>& texts);
    // Switches the file system's language and replaces the texts with the
    // language's; widgets see it from their next frame.
    void SetLanguage(const std::string& language, const std::map<std::string, std::string>& texts);
    std::string Translate(const std::string& key) const;

    // ---- Fonts ----------------------------------------------------------------------------
    std::shared_ptr<IGfxFont> Font(const std::string& name) const;
    // DejaVu Sans is installed (GTEST_SKIP in a test that needs it otherwise).
    static bool HasUnicodeFont();

    // ---- Files ----------------------------------------------------------------------------
    // A file of the game folder (folders made as needed); the file system
    // sees it at once.
    void WriteGameFile(const std::string& name, std::string_view bytes) const;
    const std::filesystem::path& GetGameFolder() const { return m_Game; }

    CVell* m_Core = nullptr;
    std::shared_ptr<CNewInput> m_Input;
    std::shared_ptr<IWidgetsInputManager> m_InputManager;
    std::shared_ptr<CScriptedSource> m_Source;
    std::unique_ptr<ManualInputClock> m_Clock;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchy> m_Scene;

private:
    void WriteTestFont() const;

    std::filesystem::path m_Root;
    std::filesystem::path m_Game;
    float m_PendingMilliseconds = 0.0f;
};
} // namespace ox::test
