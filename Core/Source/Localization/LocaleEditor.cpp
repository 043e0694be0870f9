#include "LocaleEditor.h"

#include "FileSystem/IFileSystem.h"
#include "IO/FileStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "LocaleSystem.h"
#include "Localization/DictionaryXml.h"
#include "Localization/LocaleFactories.h"
#include "Utilities/Log.h"

namespace ox
{
std::shared_ptr<ILocaleEditor> CreateLocaleEditor(const std::shared_ptr<CLocaleSystem>& localeSystem,
                                                  std::shared_ptr<IFileSystem> fileSystem)
{
    auto editor = std::make_shared<CLocaleEditor>(std::move(fileSystem));
    if (!editor->Initialize(editor, localeSystem))
        return nullptr;
    return editor;
}

CLocaleEditor::CLocaleEditor(std::shared_ptr<IFileSystem> fileSystem) : m_FileSystem(std::move(fileSystem)) {}

bool CLocaleEditor::Initialize(const std::shared_ptr<CLocaleEditor>& self,
                               const std::shared_ptr<CLocaleSystem>& localeSystem)
{
    m_Self = self;
    m_LocaleSystem = localeSystem;
    if (!self)
    {
        OX_LOG_ERROR("ox::CLocaleEditor::Initialize", 0,
                     "Failed to initialize locale editor. Out of memory.");
        return false;
    }
    if (!localeSystem)
    {
        OX_LOG_ERROR("ox::CLocaleEditor::Initialize", 0,
                     "Failed to initialize locale editor. Locale system was not provided.");
        return false;
    }
    return true;
}

std::string CLocaleEditor::GetMainDictionaryPath() const
{
    auto system = m_LocaleSystem.lock();
    return system ? system->GetFirstDictionaryPath() : std::string();
}

void CLocaleEditor::ClearDictionary()
{
    if (auto system = m_LocaleSystem.lock())
        system->ClearDictionary();
}

void CLocaleEditor::SetRuntimeText(std::string_view key, std::string_view text)
{
    if (auto system = m_LocaleSystem.lock())
        system->SetRuntimeText(key, text);
}

void CLocaleEditor::RemoveRuntimeText(std::string_view key)
{
    if (auto system = m_LocaleSystem.lock())
        system->RemoveRuntimeText(key);
}

bool CLocaleEditor::IsRuntimeText(std::string_view key) const
{
    auto system = m_LocaleSystem.lock();
    return system && system->IsRuntimeText(key);
}

void CLocaleEditor::SetText(std::string_view key, std::string_view text)
{
    if (auto system = m_LocaleSystem.lock())
        system->SetText(key, text);
}

bool CLocaleEditor::Translate(std::string_view key, std::string& out)
{
    if (auto system = m_LocaleSystem.lock())
        return system->Translate(key, out, {});
    out.assign(key);
    return false;
}

std::string CLocaleEditor::Translate(std::string_view key)
{
    auto system = m_LocaleSystem.lock();
    return system ? system->Translate(key) : std::string(key);
}

bool CLocaleEditor::HasKey(std::string_view key) const
{
    auto system = m_LocaleSystem.lock();
    return system && system->HasKey(key);
}

bool CLocaleEditor::ReplaceDictionary(const TextMap& entries)
{
    auto system = m_LocaleSystem.lock();
    if (!system)
        return false;
    system->ReplaceDictionary(entries);
    return true;
}

void CLocaleEditor::GetDictionary(TextMap& out)
{
    if (auto system = m_LocaleSystem.lock())
        system->GetDictionary(out);
}

bool CLocaleEditor::LoadDictionaryFromXml(std::string_view path, TextMap& out)
{
    auto reader = m_FileSystem ? m_FileSystem->ReadStream(path, true) : nullptr;
    return reader && ReadDictionaryXml(reader, out);
}

bool CLocaleEditor::SaveDictionaryToXml(std::string_view name, std::string_view folder,
                                        const TextMap& entries)
{
    if (!m_FileSystem)
        return false;
    const uint32_t flags =
        folder.find("dumps/") != std::string_view::npos ? uint32_t(WRITE_STREAM_OUTSIDE_ROOTDIRS) : 0u;
    auto writer = m_FileSystem->WriteStream(name, folder, flags);
    if (!writer)
        return false;
    return Util::FinishWrite(*writer, WriteDictionaryXml(writer, entries));
}
} // namespace ox
