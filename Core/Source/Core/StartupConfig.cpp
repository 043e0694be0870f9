#include "Core/StartupConfig.h"

#include "Config/IConfig.h"
#include "Core/StartupParams.h"
#include "Core/StringUtils.h"
#include "RTTI/ValueText.h"

namespace ox
{
namespace
{
void SetIfGiven(IConfig& config, std::string_view key, int32_t value)
{
    if (value >= 0)
        config.SetInt(key, value);
}

std::string UpperAscii(std::string text)
{
    Util::ToUpperAscii(text);
    return text;
}
} // namespace

void ApplyStartupConfiguration(IConfig& config, const SStartupParams& params)
{
    config.SetString("FileSystem.RootPaths", "Game");
    config.SetInt("Helpers.Enabled", 0);
    config.SetInt("USE_SAVE", 1);
    config.SetInt("UseAtlas", 1);
    config.SetInt("NO_SOUND", 0);
    config.SetInt("NO_MUSIC", 0);
    config.SetString("FONT_FILE", "fonts.vellfont");
    config.SetInt("PROFILES_IN_GAME_DIR", 0);

    for (const auto& [key, value] : params.m_ConfigOverrides)
        config.SetString(key, value);
    config.SetString("CURRENT_LANGUAGE", params.m_Language);
    config.SetString("RendererType", params.m_RendererType);
    config.SetString("FileSystem.RootPaths", params.m_RootPaths);
    SetIfGiven(config, "USE_SAVE", params.m_UseSave);
    SetIfGiven(config, "NO_MUSIC", params.m_NoMusic);
    SetIfGiven(config, "NO_SOUND", params.m_NoSound);
    SetIfGiven(config, "FAKE_DE", params.m_FakeDevice);
    SetIfGiven(config, "UseAtlas", params.m_UseAtlas);
    SetIfGiven(config, "LONG_DICT", params.m_LongDictionary);
    config.SetString("SPECIAL_MODE", params.m_SpecialMode);
    SetIfGiven(config, "GENERATE_SNAPSHOTS", params.m_GenerateSnapshots);
    if (params.m_ShaderCompiler >= 0)
        config.SetBool("AllowShaderCompiler", params.m_ShaderCompiler > 0);
}

void ApplyPreferredLanguages(IConfig& config, const std::vector<std::string>& languages)
{
    if (languages.empty())
        return;
    std::string all;
    for (const std::string& language : languages)
    {
        if (!all.empty())
            all += ',';
        all += language;
    }
    config.SetString("LANGUAGES", UpperAscii(all));
    config.SetString("CURRENT_LANGUAGE", UpperAscii(languages.front()));
}

int RendererCodeFromName(std::string_view name)
{
    struct SRendererName
    {
        const char* name;
        int code;
    };
    static constexpr SRendererName kNames[] = {
        {"Direct3D11", 8}, {"D3D11", 8},       {"Direct3D10", 7}, {"D3D10", 7},      {"Direct3D9", 1},
        {"D3D9", 1},       {"Direct3D9SL", 5}, {"D3D9SL", 5},     {"Direct3D9S", 5}, {"D3D9S", 5},
        {"OpenGL", 2},     {"GL", 2},          {"OpenGLSL", 6},   {"GLSL", 6},       {"Null", 0},
    };
    const std::string text(name);
    for (const SRendererName& entry : kNames)
    {
        if (Util::EqualsNoCase(text, entry.name))
            return entry.code;
    }
    return 4;
}

int ChooseRendererCode(const IConfig* config)
{
    if (config == nullptr)
        return 4;
    std::string name;
    if (!config->GetString("RendererType", name) || name.empty())
        config->GetString("Renderer", name);
    return RendererCodeFromName(name);
}

bool IsExactlyOne(const IConfig& config, std::string_view key)
{
    int value = 0;
    return config.GetInt(key, value) && value == 1;
}

bool DecideLowResources(const SStartupParams& params, const std::optional<std::string>& limitText,
                        const std::optional<vec2>& firstDisplayMode)
{
    if (params.m_LowResourcesMode == 1)
        return true;
    if (params.m_LowResourcesMode != 0 || !limitText)
        return false;
    vec2 limit = StringToVec2(limitText->data(), limitText->size());
    limit.x += 0.5f;
    limit.y += 0.5f;
    vec2 size{9999.0f, 9999.0f};
    if (params.m_WindowWidth > 0.0f && params.m_WindowHeight > 0.0f)
        size = vec2{params.m_WindowWidth, params.m_WindowHeight};
    else if (firstDisplayMode)
        size = *firstDisplayMode;
    return size.x <= limit.x && size.y <= limit.y;
}

std::vector<std::string> LocalizeTestLanguages(std::string_view text,
                                               const std::vector<std::string>& buildLanguages)
{
    std::string lower(text);
    Util::ToLowerAscii(lower);
    std::vector<std::string> languages;
    if (lower != "all")
    {
        size_t start = 0;
        while (start < lower.size())
        {
            const size_t end = lower.find_first_of(" ,", start);
            const size_t stop = end == std::string::npos ? lower.size() : end;
            if (stop > start)
                languages.push_back(lower.substr(start, stop - start));
            start = stop + 1;
        }
    }
    if (languages.empty())
    {
        for (std::string language : buildLanguages)
        {
            Util::ToLowerAscii(language);
            languages.push_back(std::move(language));
        }
    }
    return languages;
}
} // namespace ox
