#include "Widgets/Lipsync.h"

#include "Audio/ISoundInstance.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/2D/IGfxObject2D.h"
#include "RTTI/ClassFieldImpl.h"
#include "Utilities/Log.h"
#include "WidgetDeclare.h"
#include "Widgets/WidgetMediaServices.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <iterator>
#include <set>

namespace ox
{
OX_RTTI_IMPLEMENT(CLipsync, "CLipsync", 0)

bool CLipsync::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLipsync;
    type->AddField(OX_RTTI_FIELD(type, C, m_AlphaBlendMode, "", "Alpha Blend Mode"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoHideIfInactive, "", "Auto Hide If Inactive"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CharacterFile, "", "Character File"))
        << FieldFlags{CFF_FILENAME} << FieldFileFilter{""} << FieldDescription{""};
    return true;
}

namespace
{
constexpr const char* kLipsyncBakeFunction = "ox::CLipsync::Bake";

// Reads little-endian values from bytes in memory, never past their end.
class CLipByteCursor
{
public:
    explicit CLipByteCursor(std::string_view bytes) : m_Bytes(bytes) {}
    size_t Left() const { return m_Bytes.size() - m_Offset; }
    bool U16(uint16_t& value)
    {
        if (Left() < 2)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(m_Bytes.data() + m_Offset);
        value = static_cast<uint16_t>(p[0] | (p[1] << 8));
        m_Offset += 2;
        return true;
    }
    bool U32(uint32_t& value)
    {
        if (Left() < 4)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(m_Bytes.data() + m_Offset);
        value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        m_Offset += 4;
        return true;
    }
    bool Text(uint32_t length, std::string& text)
    {
        if (Left() < length)
            return false;
        text.assign(m_Bytes.data() + m_Offset, length);
        m_Offset += length;
        return true;
    }

private:
    std::string_view m_Bytes;
    size_t m_Offset = 0;
};

std::string_view TrimLipText(std::string_view text)
{
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The words of a line separated by spaces; runs of spaces separate once.
std::vector<std::string> SplitLipWords(std::string_view line)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= line.size())
    {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        const std::string_view word = TrimLipText(line.substr(start, end - start));
        if (!word.empty())
            words.emplace_back(word);
        start = end + 1;
    }
    return words;
}

// A decimal attribute: leading blanks, an optional sign and digits; any other
// text, or a number out of range, counts as 0.
int32_t ParseLipMilliseconds(const char* text)
{
    if (text == nullptr)
        return 0;
    std::string_view view = text;
    view = view.substr(std::min(view.size(), view.find_first_not_of(" \t\r\n")));
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    int32_t value = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    return result.ec == std::errc() ? value : 0;
}

std::string ReadWholeFile(IFileSystem& files, const std::string& name, bool& opened)
{
    const std::shared_ptr<IStreamReader> reader = files.ReadStream(name);
    opened = reader != nullptr;
    return reader ? reader->ReadToEnd() : std::string();
}

bool IsMagic(const std::string& bytes, uint32_t magic)
{
    uint32_t value = 0;
    return CLipByteCursor(bytes).U32(value) && value == magic;
}

// A name that stays under the folder it is written in: relative, without a
// drive and without ".." parts.
bool StaysUnderRoot(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

template <class TMap, class TLoad, class TWrite>
bool BakeLipFile(const std::string& source, const std::string& root, std::string& output, int flags,
                 const char* extension, bool loadFromBase, TLoad load, TWrite write)
{
    if (source.empty())
        return false;
    const std::string base = CLipsync::BaseOf(source);
    const std::string binary = base + extension;
    if (!StaysUnderRoot(binary))
    {
        OX_LOG_ERROR(kLipsyncBakeFunction, 0, "Refusing to write %s outside of %s", binary.c_str(),
                     root.c_str());
        return false;
    }
    TMap map;
    if (!load(loadFromBase ? base : source, map))
        return false;
    output = root + "/" + binary;
    IFileSystem* files = HierarchyServices().m_FileSystem;
    const std::shared_ptr<IStreamWriter> stream =
        files ? files->WriteStream(binary, root, static_cast<uint32_t>(flags)) : nullptr;
    if (!stream)
        return false;
    return write(stream, map);
}
} // namespace

// ---- Codes, paths and parsing ------------------------------------------------------------

int16_t CLipsync::MakeCode(const std::string& text)
{
    const auto first = static_cast<unsigned char>(text.size() > 0 ? text[0] : 0);
    const auto second = static_cast<unsigned char>(text.size() > 1 ? text[1] : 0);
    return static_cast<int16_t>(first | (second << 8));
}

std::string CLipsync::BaseOf(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return path;
    return path.substr(0, dot);
}

bool CLipsync::ParseCharacterBinary(std::string_view bytes, CharacterMap& map)
{
    map.clear();
    CLipByteCursor in(bytes);
    uint32_t magic = 0, nameCount = 0, entryCount = 0;
    if (!in.U32(magic) || magic != kCharacterMagic || !in.U32(nameCount) || !in.U32(entryCount))
        return false;
    // Every name takes at least its 4-byte length, every entry 4 bytes.
    if (nameCount > in.Left() / 4 || entryCount > (in.Left() - nameCount * size_t{4}) / 4)
        return false;
    std::vector<std::string> names(nameCount);
    for (std::string& name : names)
    {
        uint32_t length = 0;
        if (!in.U32(length) || !in.Text(length, name))
            return false;
    }
    if (entryCount > in.Left() / 4)
        return false;
    for (uint32_t i = 0; i < entryCount; ++i)
    {
        uint16_t code = 0, nameIndex = 0;
        in.U16(code);
        in.U16(nameIndex);
        if (nameIndex < nameCount)
            map[static_cast<int16_t>(code)] = names[nameIndex];
    }
    return true;
}

bool CLipsync::ParseCharacterText(std::string_view text, CharacterMap& map)
{
    map.clear();
    text = TrimLipText(text);
    size_t start = 0;
    bool first = true;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = TrimLipText(text.substr(start, end - start));
        start = end + 1;
        if (first)
        {
            if (line.find("#bitmaps") == std::string_view::npos)
                return false;
            first = false;
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string> words = SplitLipWords(line);
        if (words.size() == 4)
            map[MakeCode(words[0])] = words[2];
    }
    return !first;
}

bool CLipsync::ParseLineBinary(std::string_view bytes, LineMap& map)
{
    map.clear();
    CLipByteCursor in(bytes);
    uint32_t magic = 0, count = 0;
    if (!in.U32(magic) || magic != kLineMagic || !in.U32(count) || count > in.Left() / 8)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t start = 0, value = 0;
        in.U32(start);
        in.U32(value);
        map[static_cast<int32_t>(start)] = static_cast<int16_t>(value & 0xFFFFu);
    }
    return true;
}

bool CLipsync::ParseLineText(std::string_view text, LineMap& map)
{
    map.clear();
    if (text.empty() || text.size() > UINT32_MAX)
        return false;
    const std::shared_ptr<IStreamReader> reader = Util::CreateStreamReader(
        Util::CreateMemoryStream(text.data(), static_cast<uint32_t>(text.size()), false, true, "lipsync"),
        true);
    const std::shared_ptr<IXMLNode> root = reader ? LoadXMLNode(reader) : nullptr;
    if (!root || !root->IsName("lipsync"))
        return false;
    int32_t end = 0;
    const uint32_t count = root->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const IXMLNode* phoneme = root->GetChildAt(i);
        if (phoneme == nullptr || !phoneme->IsName("phn"))
            continue;
        const char* code = phoneme->GetText();
        map[ParseLipMilliseconds(phoneme->GetAttribute("msStart"))] = MakeCode(code ? code : "");
        end = ParseLipMilliseconds(phoneme->GetAttribute("msSEnd"));
    }
    map[end] = kClosedMouth;
    return true;
}

// ---- Files -------------------------------------------------------------------------------

bool CLipsync::LoadCharacter(const std::string& path, CharacterMap& map)
{
    map.clear();
    IFileSystem* files = HierarchyServices().m_FileSystem;
    if (!files || path.empty())
        return false;
    bool opened = false;
    const std::string binary = ReadWholeFile(*files, BaseOf(path) + ".lipbcha", opened);
    if (opened && IsMagic(binary, kCharacterMagic))
        return ParseCharacterBinary(binary, map);
    const std::string text = ReadWholeFile(*files, path, opened);
    return opened && ParseCharacterText(text, map);
}

bool CLipsync::LoadLineData(const std::string& path, LineMap& map)
{
    map.clear();
    IFileSystem* files = HierarchyServices().m_FileSystem;
    if (!files || path.empty())
        return false;
    bool opened = false;
    const std::string binary = ReadWholeFile(*files, path + ".lipbtex", opened);
    if (opened && IsMagic(binary, kLineMagic))
        return ParseLineBinary(binary, map);
    const std::string text = ReadWholeFile(*files, path + ".liptext", opened);
    return opened && ParseLineText(text, map);
}

bool CLipsync::WriteCharacterMap(const std::shared_ptr<IStreamWriter>& stream, const CharacterMap& map)
{
    if (!stream || map.empty())
        return false;
    std::vector<const std::string*> names;
    std::vector<uint16_t> indices;
    indices.reserve(map.size());
    for (const auto& [code, name] : map)
    {
        size_t index = 0;
        while (index < names.size() && *names[index] != name)
            ++index;
        if (index == names.size())
            names.push_back(&name);
        indices.push_back(static_cast<uint16_t>(index));
    }
    bool written = stream->Write(kCharacterMagic) == 4 &&
                   stream->Write(static_cast<uint32_t>(names.size())) == 4 &&
                   stream->Write(static_cast<uint32_t>(map.size())) == 4;
    for (const std::string* name : names)
        written = written && stream->Write(*name) == 4 + name->size();
    size_t entry = 0;
    for (const auto& [code, name] : map)
    {
        written =
            written && stream->Write(static_cast<uint16_t>(code)) == 2 && stream->Write(indices[entry]) == 2;
        ++entry;
    }
    return written;
}

bool CLipsync::WriteLineMap(const std::shared_ptr<IStreamWriter>& stream, const LineMap& map)
{
    if (!stream || map.empty())
        return false;
    bool written = stream->Write(kLineMagic) == 4 && stream->Write(static_cast<uint32_t>(map.size())) == 4;
    for (const auto& [start, code] : map)
        written = written && stream->Write(static_cast<uint32_t>(start)) == 4 &&
                  stream->Write(static_cast<uint32_t>(static_cast<uint16_t>(code))) == 4;
    return written;
}

bool CLipsync::BakeCharacterFile(const std::string& source, const std::string& root, std::string& output,
                                 int flags)
{
    return BakeLipFile<CharacterMap>(source, root, output, flags, ".lipbcha", false, &LoadCharacter,
                                     &WriteCharacterMap);
}

bool CLipsync::BakeLineData(const std::string& source, const std::string& root, std::string& output,
                            int flags)
{
    return BakeLipFile<LineMap>(source, root, output, flags, ".lipbtex", true, &LoadLineData, &WriteLineMap);
}

bool CLipsync::GetCharacterBitmaps(const std::string& path, std::vector<std::string>& names)
{
    CharacterMap map;
    if (!LoadCharacter(path, map))
        return false;
    std::set<std::string> sorted;
    for (const auto& entry : map)
        sorted.insert(entry.second);
    names.assign(sorted.begin(), sorted.end());
    return true;
}

// ---- Conversion entry ----------------------------------------------------------------

void CLipsync::LoadLipsyncData(const std::string& linePath)
{
    if (linePath.empty() || m_CharacterFile.empty())
        return;
    ReadLipText(linePath + ".liptext");
    IFileSystem* files = HierarchyServices().m_FileSystem;
    if (!files || !files->FileExists(BaseOf(m_CharacterFile) + ".lipbcha"))
        ReadCharacterFile(m_CharacterFile);
}

void CLipsync::ReadLipText(const std::string& file)
{
    IFileSystem* files = HierarchyServices().m_FileSystem;
    std::string output;
    if (files)
        BakeLineData(file, files->GetRootOfFile(file), output, 0);
}

void CLipsync::ReadCharacterFile(const std::string& file)
{
    IFileSystem* files = HierarchyServices().m_FileSystem;
    std::string output;
    if (files)
        BakeCharacterFile(file, files->GetRootOfFile(file), output, 0);
}

// ---- Playing ---------------------------------------------------------------------------

void CLipsync::SetDrawable(std::shared_ptr<IGfxObject2D> drawable)
{
    m_Drawable = std::move(drawable);
    m_Image = dynamic_cast<IGfxImage2D*>(m_Drawable.get());
}

void CLipsync::UpdateVisibility()
{
    bool active = true;
    if (m_AutoHideIfInactive && !m_Speaking)
        active = IsHierarchyFlagSet();
    if (m_Drawable)
        m_Drawable->SetVisible(IsVisible() && active);
}

bool CLipsync::SetMouth(int16_t code)
{
    if (!m_Drawable)
        return false;
    auto found = m_ImageNames.find(code);
    if (found == m_ImageNames.end())
        found = m_ImageNames.find(kClosedMouth);
    const std::string& name = found != m_ImageNames.end() ? found->second : std::string();
    if (m_Image)
        m_Image->SetImageName(name);
    m_ShownCode = code;
    return true;
}

void CLipsync::StartLine(const std::string& linePath, const std::weak_ptr<ISoundInstance>& sound)
{
    m_Speaking = true;
    m_Time = 0;
    UpdateVisibility();
    LoadLineData(linePath, Timeline());
    m_Sound = sound;
    m_SoundSeen = sound.lock().get();
    m_SoundDriven = !sound.expired();
}

void CLipsync::FinishLine()
{
    m_Speaking = false;
    UpdateVisibility();
    SetMouth(kClosedMouth);
}

void CLipsync::AdvanceLine(float deltaTime)
{
    if (!m_Speaking || m_Timeline.empty())
        return;
    m_Time += static_cast<int32_t>(deltaTime * 1000.0f);
    // The sound is only read here (the state of its playing objects), on the
    // thread that owns it: while the weak reference has not expired the
    // sound seen at the start is alive, and no reference is taken each frame.
    if (m_SoundSeen && !m_Sound.expired())
    {
        // The sound is the master clock while exactly one copy of it plays.
        WidgetSoundObjects(*m_SoundSeen, m_SoundObjects);
        int playing = 0;
        float position = 0.0f;
        for (const SSoundObjectState& object : m_SoundObjects)
        {
            playing += object.m_Playing ? 1 : 0;
            if (object.m_Playing)
                position = object.m_Position;
        }
        if (playing == 1)
            m_Time = static_cast<int32_t>(position * 1000.0f);
    }
    else if (m_SoundDriven)
    {
        FinishLine();
        return;
    }
    if (m_Time >= m_Timeline.rbegin()->first)
    {
        FinishLine();
        return;
    }
    // Frames mostly stay within one phoneme: the map is searched again only
    // when the time leaves the range of the entry found last.
    if (m_Time <= m_FoundAfter || m_Time > m_FoundStart)
    {
        const auto found = m_Timeline.lower_bound(m_Time);
        m_FoundStart = found->first;
        m_FoundAfter = found == m_Timeline.begin() ? INT64_MIN : std::prev(found)->first;
        if (found->second != m_ShownCode)
            SetMouth(found->second);
    }
}

// ---- Inherited -------------------------------------------------------------------------

void CLipsync::ConfigureDrawable()
{
    if (m_Image)
        m_Image->SetSize(GetWidth(), GetHeight());
    if (m_Drawable)
        m_Drawable->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_AlphaBlendMode));
}

void CLipsync::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    if (!m_Drawable)
        SetDrawable(std::dynamic_pointer_cast<IGfxObject2D>(AddGfx(GFX_IMAGE)));
    ConfigureDrawable();
}

void CLipsync::OnLoad()
{
    CWidget::OnLoad();
    LoadCharacter(m_CharacterFile, m_ImageNames);
    SetMouth(kClosedMouth);
    ConfigureDrawable();
}

void CLipsync::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Character File")
    {
        LoadCharacter(m_CharacterFile, m_ImageNames);
        m_ShownCode = -1;
    }
    else if (name == "Alpha Blend Mode" || name == "Width" || name == "Height")
        ConfigureDrawable();
}

void CLipsync::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    UpdateVisibility();
}

void CLipsync::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    AdvanceLine(deltaTime);
}
} // namespace ox
