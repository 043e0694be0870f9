#pragma once

// The engine core: one object made by start-up and destroyed by shut-down.
// Everything reaches it through CVell::Vell() and asks it for the managers,
// which live in process-wide shared pointers next to it; the getters hand out
// copies, so a holder keeps a manager alive after the core let it go.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/WindowMode.h"

namespace ox
{
class CClassTypeInfo;
class CDropDownList;
class CSchemaSelection;
class CXMLSaxParser;
class IStreamReader;
class IVellImageParser;
class IXMLNode;
class CCurveManager;
class CFontTable;
class CHierarchy;
class CHierarchyObject;
class CLoadInfo;
class CMusicManager;
class CProfileManager;
class IStreamWriter;
class CResourceGathering;
class CResourceInformationManager;
class CSoundManager;
class CTextureInformationManager;
class IAudioDevice;
class IBuildSystem;
class ICursor;
class IEventReporter;
class IConfig;
class IDeviceTypeInfo;
class IFeaturePack;
class IFileSystem;
class IGfxFont;
class IGfxRenderWindow;
class IGfxRenderer;
class IHost;
class IInput;
class IIOManager;
class IJSONManager;
class ILoadInfo;
class ILocaleSystem;
class IObjectLibrary;
class IPortingManager;
class IRenderer;
class IUrlHandler;
class IVellAtlasManager;
class CUrlHandlers;
struct VELL_GUID;
struct SStartupParams;

// Start-up progress bits (CVell::GetInitState).
enum : uint32_t
{
    kInitClasses = 0x1,
    kInitFileSystem = 0x2,
    kInitProjectPreRead = 0x4,
    kInitObjectsLibraries = 0x8,
    kInitScriptClasses = 0x10,
    kInitRenderer = 0x20,
    kInitAudio = 0x40,
};

// The engine's service table.
class IVell
{
public:
    virtual ~IVell() = default;
    virtual std::shared_ptr<IFileSystem> GetFileSystem() const = 0;
    virtual std::shared_ptr<IConfig> GetConfig() const = 0;
    virtual std::shared_ptr<IJSONManager> GetJSONManager() const = 0;
    virtual std::shared_ptr<ILocaleSystem> GetLocaleSystem() const = 0;
    virtual std::shared_ptr<IInput> GetInput() const = 0;
    virtual std::shared_ptr<IGfxRenderer> GetRenderer() const = 0;
    virtual std::shared_ptr<IAudioDevice> GetAudioDevice() const = 0;
    virtual std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() const = 0;
    virtual std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() const = 0;
    virtual std::shared_ptr<IPortingManager> GetPortingManager() = 0;
    virtual std::shared_ptr<IFeaturePack> GetFeaturePack() const = 0;
    virtual IHost* GetHost() const = 0;
};

class CVell final : public IVell
{
public:
    // The core; null (with an error line on every call) while none exists.
    static CVell* Vell();
    static uint32_t GetInitState();
    // Builds the core and its managers; the existing core on a second call,
    // null when start-up failed (everything made so far is released again).
    static CVell* Initialize(SStartupParams& params);
    // Releases the managers and destroys the core; safe without a core.
    static void Finalize();
    // Runs in the next Finalize, in registration order.
    static void AddFinalizeCallback(void (*callback)());
    // Live objects per class name, reported by the destructor (entries whose
    // count is not 0). Nothing counts objects on its own.
    static std::map<std::string, int32_t>& GetLiveObjectTable();

    ~CVell() override;
    CVell(const CVell&) = delete;
    CVell& operator=(const CVell&) = delete;

    std::shared_ptr<IFileSystem> GetFileSystem() const override;
    std::shared_ptr<IConfig> GetConfig() const override;
    std::shared_ptr<IJSONManager> GetJSONManager() const override;
    std::shared_ptr<ILocaleSystem> GetLocaleSystem() const override;
    std::shared_ptr<IInput> GetInput() const override;
    // The graphics renderer (the renderer front end); empty without one.
    std::shared_ptr<IGfxRenderer> GetRenderer() const override;
    // The low-level renderer in use: the graphics renderer's current one
    // (it changes with a renderer switch), else the one start-up made.
    std::shared_ptr<IRenderer> GetRenderSystem() const;
    std::shared_ptr<IAudioDevice> GetAudioDevice() const override;
    std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() const override;
    std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() const override;
    std::shared_ptr<IPortingManager> GetPortingManager() override;
    std::shared_ptr<IFeaturePack> GetFeaturePack() const override;
    std::shared_ptr<IIOManager> GetIOManager() const;
    std::shared_ptr<ICursor> GetCursor() const;
    std::shared_ptr<CCurveManager> GetCurveManager() const;
    std::shared_ptr<IVellAtlasManager> GetAtlasManager() const;
    std::shared_ptr<IEventReporter> GetEventReporter() const;
    std::shared_ptr<CSoundManager> GetSoundManager() const;
    std::shared_ptr<CMusicManager> GetMusicManager() const;
    std::shared_ptr<CProfileManager> GetProfileManager() const;
    // The build system while someone holds it, else a new one, initialised.
    std::shared_ptr<IBuildSystem> GetBuildSystem();
    // With loadedOnly, empty unless the load information reports itself loaded.
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool loadedOnly) const;
    void SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack);
    IHost* GetHost() const override;

    // The object registry; the table is process-wide, so every core reaches
    // the same one.
    std::shared_ptr<CHierarchyObject> FindObject(const VELL_GUID& guid) const;
    void RegisterObject(const CHierarchyObject& object);
    void UnregisterObject(const CHierarchyObject& object);
    void ReserveGuid(const VELL_GUID& guid);
    bool IsGuidRegistered(const VELL_GUID& guid) const;
    void GetAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& objects) const;
    void LockObjectRegistry();
    void UnlockObjectRegistry();
    // The class description of that name; empty when no class has it.
    std::shared_ptr<CClassTypeInfo> FindClassTypeInfo(const std::string& name) const;

    // External URLs: every handler is notified, the first that consumes it
    // wins; false (logged) when none does.
    void RegisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler);
    void UnregisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler);
    bool HandleUrl(const std::string& url);

    // Stores the value under the name unless the name is empty or the value 0.
    static void SetNamedValue(const std::string& name, int32_t value);

    // Loads a ".snd" sound definition (extension exactly "snd") into the sound
    // manager; false, nothing loaded, without a sound manager or for another
    // extension. The value and option reach no service.
    bool LoadSoundDefinitions(const std::string& fileName, int32_t value, int32_t option);
    // The sample files of a ".snd" definition (extension exactly "snd")
    // appended by the sound manager; false, the list unchanged, without a
    // sound manager or for another extension.
    bool GatherSoundFiles(const std::string& path, std::vector<std::string>& names, bool platformNames) const;

    // The graphics renderer's services; without a renderer: empty, false or
    // nothing.
    std::shared_ptr<IGfxFont> GetFont(const std::string& name) const;
    // The texture's size in whole pixels; true when both are not 0.
    bool GetTextureSize(const std::string& name, int32_t& width, int32_t& height) const;
    // Frees the vertex and index buffers nothing references and refreshes
    // the low-level renderer's texture state.
    void FreeRendererResources() const;
    // A render window bound to the host's native window (null: the default
    // window), kept by the core until shut-down; empty when binding fails.
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow(void* window);

    // Factories of the data helpers: an XML element loaded from the stream
    // (empty when loading fails), a new empty one, a SAX parser that parsed
    // the whole stream (empty when that fails), a value list of the type code,
    // an empty schema selection and an image description parser over the
    // core's file system.
    std::shared_ptr<IXMLNode> LoadXMLNode(const std::shared_ptr<IStreamReader>& reader) const;
    std::shared_ptr<IXMLNode> CreateXMLNode() const;
    std::shared_ptr<CXMLSaxParser> CreateXMLSaxReader(const std::shared_ptr<IStreamReader>& reader) const;
    std::shared_ptr<CDropDownList> CreateDropDownList(uint32_t typeCode) const;
    std::shared_ptr<CSchemaSelection> CreateSchemaSelection() const;
    std::shared_ptr<IVellImageParser> CreateImageParser() const;
    // Takes the text and does nothing with it.
    static void DiscardText(std::string text) { (void)text; }

    // A particle effect document through the core's file system and curve
    // manager; empty for an empty path, a missing file or no file system.
    // The hierarchy carries the creation setting (the effect manager passes
    // 0) and constructs its objects as they are added.
    std::shared_ptr<CHierarchy> LoadParticleEffect(const std::string& path, int32_t creationSetting,
                                                   bool constructionFlag) const;

    // A new empty hierarchy (editMode is its first construction value); the
    // core keeps nothing of it.
    std::shared_ptr<CHierarchy> CreateHierarchy(std::string_view name = {}, bool editMode = false) const;
    // Loads a project file ("<name>.vellbinproj", the binary form, when the
    // file system has it) into a new hierarchy (edit mode = projectFlag),
    // hands the project to the event reporter and starts play; empty when the
    // root is no project or the hierarchy holds more than one. Objects reach
    // their hierarchy only weakly, so the core owns the loaded project's
    // hierarchy until the project closes (finalising it) or the core goes.
    std::shared_ptr<CHierarchyObject> LoadProject(const std::string& fileName, int32_t mapCreation = 0,
                                                  bool projectFlag = false);

    void SetCurrentDevice(const std::shared_ptr<IDeviceTypeInfo>& device) { m_CurrentDevice = device; }
    std::shared_ptr<IDeviceTypeInfo> GetCurrentDevice() const { return m_CurrentDevice; }
    // The current preset's platform; -1 without a preset.
    int GetCurrentPlatform() const;
    std::string GetCurrentLanguage() const;

    // "UseAtlas" of the configuration; false (and the key written) when it
    // lacks the key, false without a configuration.
    bool GetUseAtlas() const;

    // The localisation test: on, use atlases, the test languages.
    struct SLocalizeTest
    {
        bool m_Enabled = false;
        bool m_UseAtlas = false;
        std::vector<std::string> m_Languages;
    };
    const SLocalizeTest& GetLocalizeTestSettings() const { return m_LocalizeTest; }

    CFontTable& GetFontTable() { return *m_FontTable; }
    const CResourceGathering& GetResourceGathering() const { return *m_ResourceGathering; }

    void SetUserValue(int32_t value) { m_UserValue = value; }
    int32_t GetUserValue() const { return m_UserValue; }
    bool IsToolMode() const { return m_ToolMode; }
    bool IsDeviceOverridden() const { return m_DeviceOverridden; }
    bool IsFinalizing() const { return m_Finalizing; }
    const std::string& GetSimulatedBuild() const { return m_SimulatedBuild; }
    void GetRequestedWindowSize(int32_t& width, int32_t& height) const;
    int32_t GetResolutionClass() const { return m_ResolutionClass; }
    bool IsHighResolution() const { return m_ResolutionClass > 0; }
    // Whether the running game uses its HD resources: the build supports HD
    // devices, the current device preset's "HD" reads true and the player's
    // HD preference was on when the core started. A change of the preference
    // takes effect at the next start.
    bool IsHDActive() const { return m_HDActive; }

    // Objects libraries. A factory that leaves the pointer empty registers
    // nothing.
    using LibraryFactory = void (*)(IVell* core, std::shared_ptr<IObjectLibrary>& library);
    bool LoadExternalObjectsLibrary(LibraryFactory factory);
    // A library linked into the executable; false for an empty pointer.
    bool LoadExternalObjectsStaticLibrary(const std::shared_ptr<IObjectLibrary>& library);
    // True when the library is registered, lists classes and no live object
    // is of one of them (a static library lists none).
    bool CanUnloadObjectsLibrary(const std::string& name) const;
    // Unloads every library and moves freshly built library files into
    // place; true when one was moved.
    bool ReloadExternalObjectsLibraries();
    // From the last registered to the first.
    void UnloadExternalObjectsLibraries();
    size_t GetObjectsLibraryCount() const { return m_Libraries.size(); }

    // Window size, display settings and power events. The host asks for the
    // preferred window once the start-up project is loaded and reports every
    // change of the window's size or mode.
    void GetPreferedWindowSettings(EWindowMode& mode, int32_t& width, int32_t& height) const;
    void NotifyWindowSizeChanged();
    // Window positions into game-area positions (bars, stretching) on the
    // input's positions transformer.
    void UpdateInputMapping(bool needed, int32_t intermediateWidth, int32_t intermediateHeight,
                            int32_t windowWidth, int32_t windowHeight, bool fitToWindow);
    // Only 1 (resumed from a system suspend) does anything.
    void OnOSPowerChange(int32_t event);
    void SetApplicationActive(bool active);
    void RequestAudioMute(const void* requester, float seconds);
    void ReleaseAudioMute(const void* requester, float seconds);

    // Particle effect documents for the editing tools: a new effect saved
    // into folder/fileName (the hierarchy comes back whatever the save did;
    // no root and no file for an empty folder), the document from a reader,
    // and the document written to a writer at the start of an empty stream
    // or safely into folder/fileName.
    std::shared_ptr<CHierarchy> CreateParticleEffect(const std::string& folder, const std::string& fileName,
                                                     int32_t mode) const;
    std::shared_ptr<CHierarchy> LoadParticleEffectFromStream(const std::shared_ptr<IStreamReader>& reader,
                                                             int32_t creationSetting,
                                                             bool constructionFlag) const;
    void SaveParticleEffectToStream(const std::shared_ptr<CHierarchy>& hierarchy,
                                    const std::shared_ptr<IStreamWriter>& writer) const;
    void SaveParticleEffect(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& folder,
                            const std::string& fileName) const;

    // Screen density: with an overridden device the preset's "DPI" (0 when
    // unreadable, 96 without a preset or key), otherwise what the input
    // source reports (96 without input or source).
    float GetDPI() const;

private:
    friend struct SVellLifecycle;
    CVell();
    // The font table and the gathering over the managers once they exist.
    void ConnectManagers(const std::shared_ptr<IFileSystem>& fileSystem, IConfig* config);

    struct SLibrary
    {
        std::string m_Name; // empty for a static library
        std::string m_Path; // empty for a static library
        std::shared_ptr<IObjectLibrary> m_Library;
        std::vector<std::string> m_Classes; // the classes it registered
    };

    std::unique_ptr<CFontTable> m_FontTable;
    std::unique_ptr<CResourceGathering> m_ResourceGathering;
    std::unique_ptr<CUrlHandlers> m_UrlHandlers;
    std::vector<std::shared_ptr<IGfxRenderWindow>> m_RenderWindows;
    std::shared_ptr<IDeviceTypeInfo> m_CurrentDevice;
    std::shared_ptr<IPortingManager> m_PortingManager;
    int32_t m_UserValue = 0;
    std::string m_SpareText;
    bool m_ToolMode = false;
    bool m_DeviceOverridden = false;
    bool m_Finalizing = false;
    std::string m_SimulatedBuild;
    int32_t m_WindowWidth = 0;
    int32_t m_WindowHeight = 0;
    int32_t m_ResolutionClass = 0;
    bool m_HDActive = false;
    SLocalizeTest m_LocalizeTest;
    std::vector<SLibrary> m_Libraries;
    std::shared_ptr<CLoadInfo> m_LoadInfo;
    std::weak_ptr<IBuildSystem> m_BuildSystem;
    // The hierarchies of the loaded projects that are still open.
    std::vector<std::shared_ptr<CHierarchy>> m_ProjectHierarchies;
};

// The host's entry: records the main thread through the dispatch queue, then
// starts the core and stores it in core.
CVell* StartCore(CVell*& core, SStartupParams& params);
} // namespace ox
