#include "WidgetFixture.h"

#include "Audio2/DSAudioSystem.h"
#include "Audio2/NullAudioOutput.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "FileSystem/IFileSystem.h"
#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Input/NewInput.h"
#include "InputTestSupport.h"
#include "Interfaces/GfxFontServices.h"
#include "Localization/ILocaleEditor.h"
#include "Localization/ILocaleSystem.h"
#include "Platform/Host.h"
#include "ProjectObjects/Project.h"
#include "RttiTestSupport.h"
#include "Widgets/WidgetServices.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace ox::test
{
namespace
{
constexpr const char* kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The test font's face file never exists: its glyphs come from the baked
// description the fixture writes under the font's key.
constexpr const char* kTestFontSource = "oxtestfixed.ttf";

// A host that answers every alert at once and keeps nothing.
class CFixtureHost final : public BaseHost<>
{
public:
    bool ShowAlertDialog(std::function<void(int32_t)> done, const std::string&, const std::string&, int,
                         const std::string*) override
    {
        if (done)
            done(0);
        return true;
    }
};

CFixtureHost& FixtureHost()
{
    static CFixtureHost host;
    return host;
}

// Calls fn(code) for every code point of the UTF-8 text; a bad byte counts
// as itself.
template <class F> void ForEachCodePoint(std::string_view text, F fn)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<uint8_t>(text[i]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 1;
        uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        bool valid = i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<uint8_t>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        fn(valid ? code : lead);
        i += valid ? length : 1;
    }
}
} // namespace

WidgetFixture::WidgetFixture() = default;
WidgetFixture::~WidgetFixture() = default;

void WidgetFixture::SetUp()
{
    ASSERT_TRUE(EnsureRegistered());
    char pattern[] = "/tmp/ox-widgets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Root = pattern;
    m_Game = m_Root / "Game";
    std::filesystem::create_directories(m_Game);
    WriteGameFile(
        "fonts.vellfont",
        std::string("<fontscript>\n  <font name=\"") + kTestFont + "\" source=\"" + kTestFontSource +
            "\" size=\"20\" ascender=\"16\" descender=\"-4\" lineheight=\"20\"/>\n  <font name=\"" +
            kUnicodeFont + "\" source=\"DejaVuSans.ttf\" size=\"20\" dynamic=\"1\"/>\n</fontscript>\n");
    WriteTestFont();
    if (HasUnicodeFont())
        std::filesystem::copy_file(kDejaVuPath, m_Game / "DejaVuSans.ttf");

    SDSAudioOptions audio;
    audio.m_Output = std::make_shared<NullAudioOutput>();
    audio.m_StartWorker = false;
    cDSAudioSystem::SetDefaultOptions(audio);

    m_Clock = std::make_unique<ManualInputClock>(1000);
    SStartupParams params;
    params.m_Host = &FixtureHost();
    params.m_ConfigPath = (m_Root / "none").string();
    params.m_RootPaths = m_Game.string();
    params.m_RendererType = "Null";
    params.m_WindowWidth = kWindowWidth;
    params.m_WindowHeight = kWindowHeight;
    params.m_ConfigOverrides.emplace_back("FONT_FILE", "fonts.vellfont");
    m_Core = CVell::Initialize(params);
    ASSERT_NE(m_Core, nullptr);

    m_Input = std::dynamic_pointer_cast<CNewInput>(m_Core->GetInput());
    ASSERT_TRUE(m_Input);
    m_Source = std::make_shared<CScriptedSource>();
    m_Source->m_area = vec2{kWindowWidth, kWindowHeight};
    m_Source->m_capabilities = kInputCapabilityMouse | kInputCapabilityKeyboard | kInputCapabilityTouch;
    m_Input->SetLowLevelInputSource(m_Source);
    m_InputManager = m_Input->GetWidgetsInputManager();

    m_ProjectHierarchy = m_Core->CreateHierarchy("project");
    m_Project = std::dynamic_pointer_cast<CProject>(
        m_ProjectHierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(m_Project);
    HierarchyServices().m_CurrentProject = [project = std::weak_ptr<CProject>(m_Project)]
    { return std::static_pointer_cast<CHierarchyObject>(project.lock()); };
    m_Scene = m_Core->CreateHierarchy("scene");
    ASSERT_TRUE(m_Scene);
    SetDictionary({});
    // The input object learns of the scene on its first update.
    Frame(0.0f);
}

void WidgetFixture::TearDown()
{
    if (m_Scene)
        m_Scene->Finalize(1);
    m_Scene.reset();
    if (m_ProjectHierarchy)
        m_ProjectHierarchy->Finalize(1);
    m_Project.reset();
    m_ProjectHierarchy.reset();
    m_InputManager.reset();
    if (m_Input)
        m_Input->SetLowLevelInputSource(nullptr);
    m_Input.reset();
    m_Source.reset();
    CVell::Finalize();
    m_Core = nullptr;
    m_Clock.reset();
    std::error_code ignored;
    if (!m_Root.empty())
        std::filesystem::remove_all(m_Root, ignored);
}

std::shared_ptr<CHierarchyObject> WidgetFixture::CreateObject(const std::string& name,
                                                              const CClassTypeInfo* type,
                                                              const std::shared_ptr<CHierarchyObject>& parent)
{
    return m_Scene ? m_Scene->CreateObject(name, type, parent) : nullptr;
}

void WidgetFixture::Frame(float seconds)
{
    // Whole milliseconds on the kernel clock; the remainder carries over.
    m_PendingMilliseconds += seconds * 1000.0f;
    const auto whole = static_cast<uint32_t>(std::floor(m_PendingMilliseconds));
    m_PendingMilliseconds -= static_cast<float>(whole);
    m_Clock->Advance(whole);
    m_Input->Update(m_Scene);
    m_Scene->Update(seconds);
    m_Scene->PreRenderAndRender();
}

void WidgetFixture::Frames(int count, float seconds)
{
    for (int i = 0; i < count; ++i)
        Frame(seconds);
}

void WidgetFixture::Run(float seconds)
{
    const int count = static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4f));
    Frames(count);
}

void WidgetFixture::MouseMove(const vec2& position, uint32_t modifiers)
{
    m_Source->Listener().OnMouseMove(position, modifiers);
}

void WidgetFixture::MouseDown(const vec2& position, int32_t button, uint32_t modifiers)
{
    m_Source->Listener().OnMouseDown(position, button, modifiers);
}

void WidgetFixture::MouseUp(const vec2& position, int32_t button, uint32_t modifiers)
{
    m_Source->Listener().OnMouseUp(position, button, modifiers);
}

void WidgetFixture::Click(const vec2& position, int32_t button)
{
    MouseMove(position);
    Frame();
    MouseDown(position, button);
    Frame();
    MouseUp(position, button);
    Frame();
}

void WidgetFixture::Drag(const vec2& from, const vec2& to, int steps, int32_t button)
{
    MouseMove(from);
    Frame();
    MouseDown(from, button);
    Frame();
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        MouseMove(vec2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Frame();
    }
    MouseUp(to, button);
    Frame();
}

void WidgetFixture::KeyDown(int32_t key, uint32_t modifiers)
{
    m_Source->Listener().OnKeyDown(key, modifiers);
}

void WidgetFixture::KeyUp(int32_t key, uint32_t modifiers)
{
    m_Source->Listener().OnKeyUp(key, modifiers);
}

void WidgetFixture::Key(int32_t key, uint32_t modifiers)
{
    KeyDown(key, modifiers);
    KeyUp(key, modifiers);
    Frame();
}

void WidgetFixture::Char(uint32_t codePoint)
{
    m_Source->Listener().OnChar(codePoint);
}

void WidgetFixture::Type(std::string_view utf8)
{
    ForEachCodePoint(utf8, [this](uint32_t code) { Char(code); });
    Frame();
}

void WidgetFixture::TouchBegin(int32_t id, const vec2& position)
{
    m_Source->Listener().OnTouchBegin(id, position, true, 1.0f);
}

void WidgetFixture::TouchMove(int32_t id, const vec2& position)
{
    m_Source->Listener().OnTouchMove(id, position, true, 1.0f);
}

void WidgetFixture::TouchEnd(int32_t id, const vec2& position)
{
    m_Source->Listener().OnTouchEnd(id, position, true, 1.0f);
}

void WidgetFixture::Tap(const vec2& position, int32_t id)
{
    TouchBegin(id, position);
    Frame();
    TouchEnd(id, position);
    Frame();
}

void WidgetFixture::SetDictionary(const std::map<std::string, std::string>& texts)
{
    const std::shared_ptr<ILocaleSystem> locale = m_Core ? m_Core->GetLocaleSystem() : nullptr;
    ASSERT_TRUE(locale);
    const std::shared_ptr<ILocaleEditor> editor = locale->GetLocaleEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->ReplaceDictionary(TextMap(texts.begin(), texts.end())));
}

void WidgetFixture::SetLanguage(const std::string& language, const std::map<std::string, std::string>& texts)
{
    const std::shared_ptr<IFileSystem> files = m_Core ? m_Core->GetFileSystem() : nullptr;
    ASSERT_TRUE(files);
    files->SetLanguage(language);
    SetDictionary(texts);
}

std::string WidgetFixture::Translate(const std::string& key) const
{
    std::string out;
    WidgetTranslate(key, out);
    return out;
}

std::shared_ptr<IGfxFont> WidgetFixture::Font(const std::string& name) const
{
    return WidgetFont(name);
}

bool WidgetFixture::HasUnicodeFont()
{
    return static_cast<bool>(std::ifstream(kDejaVuPath));
}

void WidgetFixture::WriteGameFile(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path path = m_Game / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The baked description of the fixed-advance font: one page, every glyph a
// 10 by 20 cell whose top is the ascender.
void WidgetFixture::WriteTestFont() const
{
    CFontInfo font;
    font.SetName(kTestFontSource);
    font.SetBytesPerPixel(4);
    font.SetSize(20.0f);
    font.SetMetrics(16, -4, static_cast<int16_t>(kTestLineHeight));
    constexpr int kPageSide = 1024;
    auto page = std::make_shared<CFontTextureLayout>(kPageSide, kPageSide, 4);
    page->SetName("oxtestfixed_page0.png");
    font.AddLayout(page);
    std::vector<uint32_t> codes;
    for (uint32_t code = 0x20; code <= 0x7E; ++code)
        codes.push_back(code);
    for (uint32_t code = 0xA0; code <= 0x17F; ++code)
        codes.push_back(code);
    for (uint32_t code = 0x3000; code <= 0x303F; ++code)
        codes.push_back(code);
    for (uint32_t code = 0x4E00; code <= 0x4E3F; ++code)
        codes.push_back(code);
    const auto glyph = static_cast<int16_t>(kTestGlyphWidth);
    const auto line = static_cast<int16_t>(kTestLineHeight);
    constexpr int kPerRow = kPageSide / 10;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        CharacterMetric metric;
        metric.code = codes[i];
        metric.width = glyph;
        metric.height = line;
        metric.top = 16;
        metric.left = 0;
        metric.advance = glyph;
        metric.x = static_cast<int16_t>((static_cast<int>(i) % kPerRow) * 10);
        metric.y = static_cast<int16_t>((static_cast<int>(i) / kPerRow) * line);
        font.GetCharacters().push_back(metric);
    }
    font.RebuildLinks();
    for (CharacterMetric& metric : font.GetCharacters())
        ASSERT_TRUE(page->AddCharacterMetric(&metric, false));
    auto stream = Util::CreateMemoryStream("test font");
    ASSERT_TRUE(font.Save(Util::CreateStreamWriter(stream, false)));
    WriteGameFile(MakeFontKey(kTestFontSource, 20.0f, 0.0f) + ".desc",
                  std::string_view(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize()));
}
} // namespace ox::test
