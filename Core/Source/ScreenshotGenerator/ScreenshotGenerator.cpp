#include "ScreenshotGenerator/ScreenshotGenerator.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "ScreenshotGenerator/ScreenshotTourServices.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <cmath>
#include <map>
#include <string_view>

namespace ox
{
OX_RTTI_IMPLEMENT(CScreenshotGenerator, "CScreenshotGenerator", 0)

namespace
{
using CommandFunction = bool (*)();

// The engine's key codes of the function keys F13 to F24, and of no key.
constexpr int kKeyF13 = 94;
constexpr int kKeyNone = 137;
// The cursor kind the tour hides while it photographs a location.
constexpr int32_t kSystemCursorKind = 0x7FFFFFFF;
// The pause before every command; "wait" replaces it.
constexpr float kCommandPause = 0.1f;
constexpr float kDefaultWait = 1.0f;
constexpr float kLongestWait = 10.0f;

struct STourState
{
    bool m_ScriptMode = false;
    std::deque<std::string> m_Script;
    std::map<std::string, CommandFunction> m_Commands;
    std::weak_ptr<CScreenshotGenerator> m_Current;
};

STourState& TourState()
{
    static STourState state;
    return state;
}

// The front token, removed; the empty text when the script has ended.
std::string TakeToken()
{
    std::deque<std::string>& script = TourState().m_Script;
    if (script.empty())
    {
        return std::string();
    }
    std::string token = std::move(script.front());
    script.pop_front();
    return token;
}

bool RunConsoleCommand(const std::string& command)
{
    const SScreenshotTourServices& services = ScreenshotTourServices();
    return services.m_RunConsoleCommand ? services.m_RunConsoleCommand(command) : false;
}

// "F13" to "F24" in any letter case give their key code, anything else none.
int KeyCodeOf(std::string_view name)
{
    if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f'))
    {
        return kKeyNone;
    }
    int number = 0;
    for (const char c : name.substr(1))
    {
        if (c < '0' || c > '9')
        {
            return kKeyNone;
        }
        number = number * 10 + (c - '0');
        if (number > 24)
        {
            return kKeyNone;
        }
    }
    return number >= 13 ? kKeyF13 + (number - 13) : kKeyNone;
}

// The wait in seconds: an empty or unreadable text waits 1 s, at most 10 s.
float WaitOf(const std::string& text)
{
    float seconds = 0.0f;
    if (text.empty() || !Util::TryParseFloat(text, seconds) || std::isnan(seconds))
    {
        return kDefaultWait;
    }
    return seconds > kLongestWait ? kLongestWait : seconds;
}

IScreenshotTourInventory* AsInventory(const std::shared_ptr<CHierarchyObject>& object)
{
    return dynamic_cast<IScreenshotTourInventory*>(object.get());
}

std::shared_ptr<CHierarchyObject> CurrentInventory()
{
    const SScreenshotTourServices& services = ScreenshotTourServices();
    return services.m_CurrentInventory ? services.m_CurrentInventory() : nullptr;
}
} // namespace

bool CScreenshotGenerator::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// ---- Process-wide state ------------------------------------------------------------------

void CScreenshotGenerator::SetScriptMode(bool on)
{
    TourState().m_ScriptMode = on;
}

bool CScreenshotGenerator::IsScriptMode()
{
    return TourState().m_ScriptMode;
}

std::deque<std::string>& CScreenshotGenerator::Script()
{
    return TourState().m_Script;
}

std::shared_ptr<CScreenshotGenerator> CScreenshotGenerator::GetCurrent()
{
    return TourState().m_Current.lock();
}

// ---- Life cycle ------------------------------------------------------------------------------

void CScreenshotGenerator::OnLoad()
{
    Super::OnLoad();
    STourState& state = TourState();
    state.m_Current = std::static_pointer_cast<CScreenshotGenerator>(GetSelf());
    m_WaitTimer = kDefaultWait;
    state.m_Commands["goto"] = &CScreenshotGenerator::CommandGoTo;
    state.m_Commands["press"] = &CScreenshotGenerator::CommandPress;
    state.m_Commands["wait"] = &CScreenshotGenerator::CommandWait;
    state.m_Commands["snap"] = &CScreenshotGenerator::CommandSnap;
}

void CScreenshotGenerator::Update(float deltaTime)
{
    Super::Update(deltaTime);
    if (!IsScriptMode())
    {
        return;
    }
    if (Script().empty())
    {
        RunConsoleCommand("exit");
        return;
    }
    if (m_WaitTimer > 0.0f)
    {
        // An inventory caught opening or closing is moved on, so that it has
        // settled before the next picture.
        const std::shared_ptr<CHierarchyObject> inventory = CurrentInventory();
        if (IScreenshotTourInventory* role = AsInventory(inventory); role && role->IsMoving())
        {
            if (const std::shared_ptr<CHierarchy> hierarchy = inventory->GetHierarchy())
            {
                hierarchy->Update(inventory, 1.0f);
            }
        }
        m_WaitTimer -= deltaTime;
        return;
    }
    m_WaitTimer = kCommandPause;
    // A command may switch the map away from this generator.
    const std::shared_ptr<CRttiClass> keep = GetSelf();
    ExecuteCommand(TakeToken());
}

void CScreenshotGenerator::EnterLocation()
{
    Super::EnterLocation();
    if (!IsScriptMode())
    {
        return;
    }
    const SScreenshotTourServices& services = ScreenshotTourServices();
    if (services.m_IsCursorKindVisible && services.m_SetCursorKindVisible &&
        services.m_IsCursorKindVisible(kSystemCursorKind))
    {
        services.m_SetCursorKindVisible(kSystemCursorKind, false);
    }
    const std::shared_ptr<CHierarchyObject> inventory = CurrentInventory();
    if (IScreenshotTourInventory* role = AsInventory(inventory))
    {
        role->ForceOpen();
        role->LockInventory(GetCurrent());
    }
}

// ---- Commands --------------------------------------------------------------------------------

bool CScreenshotGenerator::ExecuteCommand(const std::string& token)
{
    const std::map<std::string, CommandFunction>& commands = TourState().m_Commands;
    const auto found = commands.find(token);
    if (found == commands.end())
    {
        OX_LOG_ERROR("ox::CScreenshotGenerator::ExecuteCommand", 1,
                     "There is no command function for command: %s", token.c_str());
        return false;
    }
    return found->second();
}

bool CScreenshotGenerator::CommandGoTo()
{
    const std::string location = TakeToken();
    OX_LOG_INFO("ox::CScreenshotGenerator::CommandGoTo", 1, "Switching map by cheat: %s", location.c_str());
    // The name travels inside double quotation marks: one of its own would
    // end the argument early and let the rest of the name run as console text.
    if (location.find('"') != std::string::npos)
    {
        OX_LOG_ERROR("ox::CScreenshotGenerator::CommandGoTo", 1,
                     "Location name must not contain a double quotation mark: %s", location.c_str());
        return false;
    }
    return RunConsoleCommand("map \"" + location + "\"");
}

bool CScreenshotGenerator::CommandPress()
{
    const std::string keyName = TakeToken();
    OX_LOG_INFO("ox::CScreenshotGenerator::CommandPress", 1, "Virtually pressing key : %s", keyName.c_str());
    const std::shared_ptr<CScreenshotGenerator> generator = GetCurrent();
    if (!generator)
    {
        return false;
    }
    const int key = KeyCodeOf(keyName);
    if (key == kKeyNone)
    {
        return false;
    }
    const std::shared_ptr<CHierarchy> hierarchy = generator->GetHierarchy();
    if (!hierarchy)
    {
        return true;
    }
    // Key triggers belong to the game objects; without that class there is
    // nothing to press.
    const std::shared_ptr<CClassTypeInfo> keyTrigger = FindClassByName("CKeyTrigger", false);
    if (!keyTrigger)
    {
        return true;
    }
    const std::shared_ptr<CHierarchyObjectCollection> triggers = hierarchy->FindObjects(keyTrigger.get());
    for (const std::shared_ptr<CHierarchyObject>& trigger : triggers->GetObjects())
    {
        trigger->KeyboardKeyUp(key);
    }
    return true;
}

bool CScreenshotGenerator::CommandWait()
{
    const std::string seconds = TakeToken();
    OX_LOG_INFO("ox::CScreenshotGenerator::CommandWait", 1, "Waiting %s second/s", seconds.c_str());
    if (const std::shared_ptr<CScreenshotGenerator> generator = GetCurrent())
    {
        generator->m_WaitTimer = WaitOf(seconds);
    }
    return true;
}

bool CScreenshotGenerator::CommandSnap()
{
    OX_LOG_INFO("ox::CScreenshotGenerator::CommandSnap", 1, "Taking screenshot!");
    const SScreenshotTourServices& services = ScreenshotTourServices();
    if (services.m_RequestScreenshot)
    {
        services.m_RequestScreenshot();
    }
    else
    {
        OX_LOG_ERROR("ox::CScreenshotGenerator::CommandSnap", 1,
                     "Taking Screenshot failed because there is no GfxRenderer avaliable!");
    }
    return true;
}
} // namespace ox
