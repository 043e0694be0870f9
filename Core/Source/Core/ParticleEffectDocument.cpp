#include "Core/ParticleEffectDocument.h"

#include "Curves/Curve.h"
#include "Effects/ParticleClasses.h"
#include "FileSystem/IFileSystem.h"
#include "FileSystem/SafeFile.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchySaveContext.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "IO/StreamRemaining.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <cstring>
#include <vector>

namespace ox::ParticleEffect
{
namespace
{
// The smallest records: a group is a name length and a curve count, a curve
// its present word.
constexpr uint32_t kMinGroupBytes = 8;
constexpr uint32_t kMinCurveBytes = 4;

// Reads a count that must leave room for count records of at least
// recordBytes each; false when it cannot.
bool ReadCount(IStreamReader& reader, uint32_t recordBytes, int32_t& count)
{
    if (reader.Read(count) != 4)
        return false;
    return count <= 0 || static_cast<uint32_t>(count) <= Util::BytesLeft(reader) / recordBytes;
}

bool IsEmitterOrParticle(const CHierarchyObject& object)
{
    const std::string_view name = object.GetClassName();
    return name != "CParticleSystem" && (name.find("CEmitter") != std::string_view::npos ||
                                         name.find("CParticle") != std::string_view::npos);
}

// The emitters and particles below the root in pre-order; an object whose
// class name matches but that keeps no curve groups is passed over on save
// and load alike.
void ListObjects(const CHierarchyObject& parent, std::vector<CHierarchyObject*>& listed)
{
    for (CHierarchyObject* child : parent.GetChildren())
    {
        if (child == nullptr)
            continue;
        if (IsEmitterOrParticle(*child) && dynamic_cast<ICurveGroups*>(child) != nullptr)
            listed.push_back(child);
        ListObjects(*child, listed);
    }
}

int EffectMode(const CHierarchyObject& root)
{
    int mode = 1;
    return root.GetIntProperty("", "Particle effect mode", mode) ? mode : 1;
}

bool IsGroupInUse(const CHierarchyObject& object, const char* group)
{
    std::string text;
    return object.GetPropertyText(group, "Use Curve", text) && StringToBool(text.data(), text.size());
}

std::string StreamBaseName(IStreamReader& reader)
{
    std::shared_ptr<IStream> stream = reader.GetStream();
    std::string name = stream ? stream->GetName() : std::string();
    const size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos)
        name.erase(0, separator + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

void ReadCurves(IStreamReader& reader, const std::vector<CHierarchyObject*>& listed,
                const CCurveManager& curves)
{
    for (CHierarchyObject* object : listed)
    {
        auto* groups = dynamic_cast<ICurveGroups*>(object);
        int32_t groupCount = 0;
        if (!ReadCount(reader, kMinGroupBytes, groupCount))
            return;
        for (int32_t g = 0; g < groupCount; ++g)
        {
            std::string name;
            int32_t curveCount = 0;
            if (reader.Read(name) != 4 + name.size() || !ReadCount(reader, kMinCurveBytes, curveCount))
                return;
            CurveList list;
            for (int32_t c = 0; c < curveCount; ++c)
            {
                int32_t present = 0;
                if (reader.Read(present) != 4)
                    return;
                std::shared_ptr<ICurve> curve = present != 0 ? curves.ReadCurve(reader) : nullptr;
                if (!curve)
                {
                    curve = curves.CreateCurve("", "", CCurveManager::kKeyedCurve);
                    if (curve)
                        curve->SetKeys({});
                }
                list.push_back(std::move(curve));
            }
            if (curveCount != 0)
                groups->SetCurves(name, list);
        }
    }
}

bool WriteCurves(IStreamWriter& writer, const std::vector<CHierarchyObject*>& listed)
{
    bool ok = true;
    for (CHierarchyObject* object : listed)
    {
        auto* groups = dynamic_cast<ICurveGroups*>(object);
        std::vector<std::string> used;
        for (size_t i = 0; i < groups->GetCurveGroupCount(); ++i)
        {
            if (IsGroupInUse(*object, groups->GetCurveGroupName(i)))
                used.emplace_back(groups->GetCurveGroupName(i));
        }
        ok = writer.Write(static_cast<int32_t>(used.size())) == 4 && ok;
        for (const std::string& group : used)
        {
            const CurveList list = groups->GetCurves(group);
            ok = writer.Write(group) == 4 + group.size() && ok;
            ok = writer.Write(static_cast<int32_t>(list.size())) == 4 && ok;
            for (const std::shared_ptr<ICurve>& curve : list)
            {
                ok = writer.Write(static_cast<int32_t>(curve ? 1 : 0)) == 4 && ok;
                if (curve)
                    ok = curve->WriteTo(writer) && ok;
            }
        }
    }
    return ok;
}

// A document that reads back: its XML length fits and its XML text parses.
bool VerifyDocument(IStream& in)
{
    uint8_t bytes[4] = {};
    if (!in.Seek(0, STREAM_SEEK_BEGIN) || in.Read(bytes, 4) != 4)
        return false;
    const uint32_t length =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    if (length == 0 || length > in.GetSize() - 4)
        return false;
    std::vector<uint8_t> xml(length);
    if (in.Read(xml.data(), length) != length)
        return false;
    auto copy = Util::CreateMemoryStream(xml.data(), length, false, false, "effect");
    return copy && SafeFile::VerifyXml(*copy);
}
} // namespace

std::shared_ptr<CHierarchy> Create(const std::string& folder, const std::string& fileName, int mode)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create("", true, false);
    if (!hierarchy || folder.empty())
        return hierarchy;
    const size_t dot = fileName.rfind('.');
    const std::string name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    hierarchy->SetName(name);
    if (std::shared_ptr<CHierarchyObject> root = hierarchy->CreateObject(name, "CParticleSystem", nullptr))
    {
        int current = 0;
        if (root->GetIntProperty("", "Particle effect mode", current))
            root->SetPropertyText("", "Particle effect mode", IntToString(mode));
    }
    Save(hierarchy, folder, fileName);
    return hierarchy;
}

std::shared_ptr<CHierarchy> LoadFromStream(const std::shared_ptr<IStreamReader>& reader,
                                           bool constructionFlag, const CCurveManager* curves,
                                           int32_t creationSetting)
{
    if (!reader)
        return nullptr;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create("", constructionFlag, false);
    if (!hierarchy)
        return nullptr;
    hierarchy->SetLoadFlags(static_cast<uint32_t>(creationSetting));
    int32_t length = 0;
    if (reader->Read(length) != 4 || length <= 0 || static_cast<uint32_t>(length) > Util::BytesLeft(*reader))
        return hierarchy;
    std::shared_ptr<IXMLNode> node = CreateXMLNode();
    if (!node)
        return hierarchy;
    // The XML part is read from a copy of exactly its bytes: the node never
    // sees the curve part, whatever the XML text holds.
    std::vector<uint8_t> xml(static_cast<size_t>(length));
    if (reader->Read(xml.data(), static_cast<uint32_t>(length)) != static_cast<uint32_t>(length))
        return hierarchy;
    node->LoadXMLFile(Util::CreateStreamReader(
        Util::CreateMemoryStream(xml.data(), static_cast<uint32_t>(length), false, false, "effect"), false));
    hierarchy->SetName(StreamBaseName(*reader));
    hierarchy->LoadFromNode(*node, true);

    std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
    if (!root)
        return hierarchy;
    std::vector<CHierarchyObject*> listed;
    ListObjects(*root, listed);
    if (curves == nullptr || EffectMode(*root) != 1)
        return hierarchy;
    ReadCurves(*reader, listed, *curves);
    return hierarchy;
}

std::shared_ptr<CHierarchy> Load(IFileSystem& fileSystem, const std::string& path, bool constructionFlag,
                                 const CCurveManager* curves, int32_t creationSetting)
{
    if (path.empty())
        return nullptr;
    std::shared_ptr<IStreamReader> reader = fileSystem.ReadStream(path, false);
    return reader ? LoadFromStream(reader, constructionFlag, curves, creationSetting) : nullptr;
}

bool SaveToStream(const std::shared_ptr<CHierarchy>& hierarchy, const std::shared_ptr<IStreamWriter>& writer)
{
    if (!hierarchy || !writer)
        return false;
    std::shared_ptr<IXMLNode> node = CreateXMLNode();
    if (!node)
        return false;
    SHierarchyXmlSaveContext context;
    context.m_Node = node.get();
    hierarchy->SaveToNode(context);
    bool ok = writer->Write(int32_t{0}) == 4 && node->SaveToStream(writer);
    std::shared_ptr<IStream> stream = writer->GetStream();
    const uint32_t size = stream ? stream->GetSize() : 0;
    const uint32_t length = size >= 4 ? size - 4 : 0;
    const uint8_t bytes[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    ok = ok && writer->WriteAtPos(bytes, 4, 0) == 4;

    std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
    if (!root || !ok)
        return ok;
    std::vector<CHierarchyObject*> listed;
    ListObjects(*root, listed);
    if (EffectMode(*root) != 1)
        return ok;
    return WriteCurves(*writer, listed);
}

bool Save(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& folder,
          const std::string& fileName)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += fileName;
    const bool saved = SafeFile::Commit(
        path, "",
        [&hierarchy](IStream& out)
        {
            std::shared_ptr<MemoryStream> buffer = Util::CreateMemoryStream("effect");
            if (!SaveToStream(hierarchy, Util::CreateStreamWriter(buffer, false)))
                return false;
            return out.Write(buffer->GetData(), buffer->GetSize()) == buffer->GetSize();
        },
        VerifyDocument);
    if (!saved)
        OX_LOG_ERROR("ox::CVell::SaveParticleEffect", 0, "Failed to save the particle effect %s.",
                     path.c_str());
    return saved;
}
} // namespace ox::ParticleEffect
