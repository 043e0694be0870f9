#include "Widgets/Components/WidgetHitmapComponent.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IStreamWriter.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageLoaders.h"
#include "Objects/HitmapImage.h"
#include "RTTI/ClassFieldImpl.h"
#include "Utilities/Log.h"
#include "Widgets/Widget.h"

#include <regex>

namespace ox
{
OX_RTTI_IMPLEMENT(CWidgetHitmapComponent, "CWidgetHitmapComponent", 0)

namespace
{
// A file name of no forbidden characters ending in the extension.
const char* const kPngPattern = R"([^\\/:*?"<>|]+[.]PNG)";
const char* const kDdsPattern = R"([^\\/:*?"<>|]+[.]DDS)";
constexpr uint32_t kEditorButton = 0x80000;

std::string AsciiCase(std::string text, bool upper)
{
    for (char& c : text)
    {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
} // namespace

bool CWidgetHitmapComponent::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(MakeListField(MakeFieldKey(type->GetName(), "", "Generate hitmap")))
        << FieldFlags{kEditorButton}
        << FieldDescription{"When this button is clicked hitmap will be generated."};
    type->AddField(OX_RTTI_FIELD(type, CWidgetHitmapComponent, m_GenerationMode, "", "Generation mode"))
        << FieldFlags{0} << FieldFlags{64};
    type->AddField(OX_RTTI_FIELD(type, CWidgetHitmapComponent, m_GenerationQuality, "", "Generation quality"))
        << FieldFlags{0} << FieldFlags{64};
    type->AddField(
        OX_RTTI_FIELD(type, CWidgetHitmapComponent, m_GenerationBase, "", "Hitmap generation base"))
        << FieldFlags{0} << FieldFlags{CFF_FILENAME} << FieldFileFilter{""}
        << FieldDescription{"An image file name to use as a base for hitmap generation."};
    return true;
}

void CWidgetHitmapComponent::OnPropertyChange(const CClassField& field)
{
    CWidgetComponent::OnPropertyChange(field);
    if (field.GetName() == "Generate hitmap")
        Generate();
}

void CWidgetHitmapComponent::Generate()
{
    const std::shared_ptr<CWidget> owner = GetOwnerWidget();
    std::string base = m_GenerationBase;
    if (base.empty() && owner)
    {
        if (!owner->GetPropertyText("", "Texture Name", base) || base.empty())
            owner->GetPropertyText("", "Texture", base);
    }
    if (base.empty())
        return;

    const std::string upper = AsciiCase(base, true);
    const bool png = std::regex_search(upper, std::regex(kPngPattern));
    const bool dds = !png && std::regex_search(upper, std::regex(kDdsPattern));
    IFileSystem* fileSystem = HierarchyServices().m_FileSystem;
    const std::shared_ptr<IStreamReader> reader =
        (png || dds) && fileSystem ? fileSystem->ReadStream(base) : nullptr;
    if (!reader)
    {
        OX_LOG_WARNING("ox::CWidgetHitmapComponent::OnPropertyChange", 3, "%s %s",
                       "Hitmap base file not supported:", upper.c_str());
        return;
    }
    const std::shared_ptr<SImageData> image = png ? PNG::Load(reader) : DDS::Load(reader);
    if (!image)
        return;
    const CHitmapImage hitmap(*image, m_GenerationQuality == 0 ? 2 : 1, m_GenerationMode);
    if (!hitmap.HasData())
        return;

    const std::string hitmapName =
        AsciiCase(std::regex_replace(upper, std::regex(png ? "[.]PNG" : "[.]DDS"), "_hitmap.bmp"), false);
    const std::string realPath = fileSystem->FileExists(hitmapName) ? fileSystem->GetFilePath(hitmapName)
                                                                    : fileSystem->GetFilePath(base);
    // The file goes beside its image: the folder already holds the name's
    // own folders.
    const std::string folder = FolderOf(realPath);
    const std::string fileName = hitmapName.substr(FolderOf(hitmapName).size());
    const std::shared_ptr<IStreamWriter> writer = fileSystem->WriteStream(fileName, folder, 0);
    if (!writer || !hitmap.Write(*writer))
        return;
    writer->Close();
    if (owner)
        owner->SetPropertyText("", "Hitmap file", hitmapName);
}
} // namespace ox
