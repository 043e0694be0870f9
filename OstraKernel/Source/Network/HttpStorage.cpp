#include "Network/HttpStorage.h"

#include "File/Generic/FileInterface.h"
#include "IO/DeflateStream.h"
#include "IO/MemoryStream.h"
#include "Network/HttpRequest/HttpClient.h"
#include "Network/HttpRequest/HttpRequest.h"
#include "Network/HttpStorageListing.h"
#include "Network/Uri.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#if !OX_KERNEL_PRIVATE
#include "IO/GZipStream.h"
#endif

#include <deque>
#include <exception>
#include <mutex>
#include <string_view>
#include <vector>

#define OX_HTTP_STORAGE_CONNECT OX_KERNEL_QUALIFIED("HttpStorage::Connect")
#define OX_HTTP_STORAGE_CREATE_DIRECTORY OX_KERNEL_QUALIFIED("HttpStorage::CreateDirectory")
#define OX_HTTP_STORAGE_REMOVE OX_KERNEL_QUALIFIED("HttpStorage::Remove")

namespace OX_KERNEL_NS
{
namespace
{
using VirtualFileSystem::IFile;
using VirtualFileSystem::IIterator;
using VirtualFileSystem::StatInfo;

// A listing is tried this often before Connect gives up; a file download once
// per open.
constexpr int kListingAttempts = 3;

enum ENodeState : int32_t
{
    NODE_LISTED = 0,  // known from the server's listing
    NODE_LOCAL = 1,   // created or rewritten in this run
    NODE_REMOVED = 2, // removed in this run; the node stays in the tree
};

bool IsSuccess(const IHttpRequest& request)
{
    const int32_t code = request.GetResponseCode();
    return request.GetStatus() == HttpRequestStatus::Completed && code >= 200 && code <= 299;
}

// The bytes of a memory stream.
std::string_view BytesOf(IStream& stream)
{
    const uint8_t* data = stream.GetData();
    return data != nullptr ? std::string_view(reinterpret_cast<const char*>(data), stream.GetSize())
                           : std::string_view();
}

char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where needle first occurs in text, ASCII letters compared without case; 0
// when it does not. Byte positions stay those of text.
size_t FindNoCase(std::string_view text, std::string_view needle)
{
    if (needle.size() > text.size())
        return 0;
    for (size_t start = 0; start + needle.size() <= text.size(); ++start)
    {
        size_t i = 0;
        while (i < needle.size() && ToLowerAscii(text[start + i]) == ToLowerAscii(needle[i]))
            ++i;
        if (i == needle.size())
            return start;
    }
    return 0;
}
} // namespace

// One folder or file of the tree. The tree's shape (names, parents, children)
// changes only while the busy lock is held; every other field also needs the
// file lock, because closing a file updates them without the busy lock.
struct HttpStorageNode
{
    std::string name; // one path segment; empty for the root
    HttpStorageNode* parent = nullptr;
    std::vector<HttpStorageNode*> children; // in order of creation
    int32_t state = NODE_LISTED;

    // The file record; a folder has none.
    bool isFile = false;
    int64_t listedSize = 0;
    // The bytes in memory, never changed once set (later writes replace the
    // stream), so readers share them without a lock. Empty until downloaded
    // or written.
    std::shared_ptr<IStream> content;
    int32_t readers = 0;
    int32_t writers = 0;

    HttpStorageNode* FindChild(std::string_view childName) const
    {
        for (HttpStorageNode* child : children)
            if (child->name == childName)
                return child;
        return nullptr;
    }

    // "/a/b" for file b in folder a, "/a/" for folder a, "/" for the root.
    std::string FullPath() const
    {
        std::vector<const HttpStorageNode*> chain;
        for (const HttpStorageNode* node = this; node->parent != nullptr; node = node->parent)
            chain.push_back(node);
        std::string path = "/";
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        {
            path += (*it)->name;
            if (!(*it)->isFile)
                path += '/';
        }
        return path;
    }

    // Drops the file record: the node holds no bytes or size any more.
    void ClearRecord()
    {
        listedSize = 0;
        content.reset();
    }
};

namespace
{
// The nodes of one tree, allocated in blocks; a node keeps its address until
// the tree is destroyed.
struct NodeTree
{
    std::deque<HttpStorageNode> nodes;
    HttpStorageNode* root = nullptr;

    NodeTree() { root = &nodes.emplace_back(); }

    HttpStorageNode* AddChild(HttpStorageNode* parent, std::string name)
    {
        HttpStorageNode* child = &nodes.emplace_back();
        child->name = std::move(name);
        child->parent = parent;
        parent->children.push_back(child);
        return child;
    }

    // The node of the names below start (start itself for none), or null.
    // With create set, missing nodes are added as folders.
    HttpStorageNode* Find(HttpStorageNode* start, const std::vector<std::string>& names, size_t count,
                          bool create)
    {
        HttpStorageNode* node = start;
        for (size_t i = 0; i < count && node != nullptr; ++i)
        {
            HttpStorageNode* child = node->FindChild(names[i]);
            node = child != nullptr ? child : create ? AddChild(node, names[i]) : nullptr;
        }
        return node;
    }
};
} // namespace

struct HttpStorage::Impl
{
    // Serialises the storage's operations (a download included).
    std::mutex busy;
    // Guards the node fields that closing a file changes (see HttpStorageNode).
    std::mutex files;

    // Set once by Connect, under the busy lock.
    bool connected = false;
    std::shared_ptr<HttpClient> client;
    Uri base;
    std::string basePath; // the base address's path, decoded, without its trailing '/'
    std::unique_ptr<NodeTree> tree = std::make_unique<NodeTree>();

    // The node a path names, or null (the root names nothing). Busy lock held.
    HttpStorageNode* Lookup(const std::string& path)
    {
        std::vector<std::string> names;
        if (!connected || !Util::SplitHttpStoragePath(path, names) || names.empty())
            return nullptr;
        return tree->Find(tree->root, names, names.size(), false);
    }

    // Makes a file's bytes present in memory, downloading them when needed.
    // Busy lock held, file lock not: the download runs without it.
    bool SyncFile(HttpStorageNode* node);
    void OnFileClosed(HttpStorageNode* node, bool writer, IStream* written);
};

bool HttpStorage::Impl::SyncFile(HttpStorageNode* node)
{
    {
        std::lock_guard lock(files);
        if (!node->isFile)
            return false;
        if (node->content != nullptr)
            return true;
    }
    Uri::Components components = base.GetComponents();
    components.SetPath(basePath + node->FullPath(), true);
    components.SetQuery(std::string(), false);
    components.fragment.clear();
    const Uri uri = components.ToUri();
    std::unique_ptr<IHttpRequest> request = CreateHttpRequest(uri);
    std::shared_ptr<MemoryStream> body = Util::CreateMemoryStream(uri.ToString().c_str());
    if (request == nullptr || body == nullptr || !request->Get(body, 0))
        return false;
    request->Wait();
    // An error page is not the file: leave it absent so that the next open tries again.
    if (!IsSuccess(*request) || !body->Seek(0, STREAM_SEEK_BEGIN))
        return false;
    std::lock_guard lock(files);
    node->content = std::move(body);
    return true;
}

namespace
{
// A file opened by the storage: a reader sees the shared bytes through a view
// of its own, a writer fills a stream of its own that replaces the file's
// bytes when it is closed.
class HttpFile final : public IFile
{
public:
    HttpFile(std::shared_ptr<HttpStorage::Impl> storage, HttpStorageNode* node, bool writer,
             std::shared_ptr<IStream> stream, std::shared_ptr<IStream> shared)
        : m_storage(std::move(storage)), m_node(node), m_writer(writer), m_stream(std::move(stream)),
          m_shared(std::move(shared))
    {
    }
    ~HttpFile() override { Close(); }

    void Close() override
    {
        if (m_stream == nullptr)
            return;
        m_storage->OnFileClosed(m_node, m_writer, m_stream.get());
        m_stream.reset();
        m_shared.reset();
    }
    bool SetSize(uint32_t size) override { return m_stream != nullptr && m_stream->SetSize(size); }
    uint32_t GetSize() override { return m_stream != nullptr ? m_stream->GetSize() : 0; }
    bool IsEof() override { return m_stream == nullptr || m_stream->IsEof(); }
    bool Seek(int32_t offset, int origin) override
    {
        return m_stream != nullptr && m_stream->IsSeekable() && m_stream->Seek(offset, origin);
    }
    uint32_t Tell() override { return m_stream != nullptr ? m_stream->Tell() : 0; }
    int32_t ReadByte() override { return m_stream != nullptr ? m_stream->ReadByte() : -1; }
    int32_t WriteByte(uint8_t byte) override
    {
        return m_stream != nullptr && m_stream->Write(&byte, 1) == 1 ? byte : -1;
    }
    uint32_t Read(void* destination, uint32_t count) override
    {
        return m_stream != nullptr ? m_stream->Read(destination, count) : 0;
    }
    uint32_t Write(const void* source, uint32_t count) override
    {
        return m_stream != nullptr ? m_stream->Write(source, count) : 0;
    }

private:
    std::shared_ptr<HttpStorage::Impl> m_storage; // keeps the node alive
    HttpStorageNode* m_node;
    bool m_writer;
    std::shared_ptr<IStream> m_stream; // empty once closed
    std::shared_ptr<IStream> m_shared; // a reader's view reads these bytes
};

// Fills info for a node that exists. File lock held.
void FillStat(const HttpStorageNode& node, StatInfo& info)
{
    info.name = node.FullPath();
    info.type = node.isFile ? VirtualFileSystem::ITEM_TYPE_FILE : VirtualFileSystem::ITEM_TYPE_FOLDER;
    info.size = !node.isFile ? 0 : node.content != nullptr ? node.content->GetSize() : node.listedSize;
}

class HttpStorageIterator final : public IIterator
{
public:
    HttpStorageIterator(std::shared_ptr<HttpStorage::Impl> storage, std::vector<HttpStorageNode*> nodes)
        : m_storage(std::move(storage)), m_nodes(std::move(nodes))
    {
    }

    bool Next() override
    {
        std::lock_guard busy(m_storage->busy);
        std::lock_guard files(m_storage->files);
        while (m_position < m_nodes.size())
        {
            const HttpStorageNode* node = m_nodes[m_position++];
            if (node->state == NODE_REMOVED)
                continue;
            FillStat(*node, m_current);
            return true;
        }
        return false;
    }
    const StatInfo& Current() const override { return m_current; }
    void Reset() override
    {
        m_current = StatInfo();
        m_position = 0;
    }

private:
    std::shared_ptr<HttpStorage::Impl> m_storage; // keeps the nodes alive
    std::vector<HttpStorageNode*> m_nodes;
    size_t m_position = 0;
    StatInfo m_current;
};

void CollectDescendants(HttpStorageNode* node, std::vector<HttpStorageNode*>& out)
{
    for (HttpStorageNode* child : node->children)
    {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

} // namespace

void HttpStorage::Impl::OnFileClosed(HttpStorageNode* node, bool writer, IStream* written)
{
    std::shared_ptr<IStream> content;
    if (writer)
    {
        // A copy of exactly the written bytes; an empty file is kept as empty
        // bytes, not as "not downloaded", which would bring the server's copy back.
        const std::string_view bytes = BytesOf(*written);
        content = Util::CreateMemoryStream(bytes.empty() ? nullptr : bytes.data(),
                                           static_cast<uint32_t>(bytes.size()), false, true, nullptr);
    }
    std::lock_guard lock(files);
    if (!writer)
    {
        --node->readers;
        return;
    }
    --node->writers;
    node->content = std::move(content);
    node->state = NODE_LOCAL;
}

HttpStorage::HttpStorage() : m_impl(std::make_shared<Impl>()) {}

HttpStorage::~HttpStorage() = default;

bool HttpStorage::Connect(const std::string& url, const std::string& roots)
{
    if (url.empty())
    {
        OX_LOG_ERROR(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage: Cannot connect, url is empty.");
        return false;
    }
    const Uri base(url); // logs an address it cannot parse
    OX_LOG_DEBUG(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage: Connecting to \"%s\"...",
                 base.GetRoot().ToString().c_str());
    if (base.IsEmpty())
        return false;

    std::vector<std::string> rootList;
    Util::Split(roots, rootList, ";", true, true);
    if (rootList.empty())
    {
        // Only an empty text means "the address itself"; ";;" or blanks are a mistake.
        if (!roots.empty())
        {
            OX_LOG_ERROR(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage:   Provided roots are not valid.");
            return false;
        }
        rootList.emplace_back();
    }

    std::lock_guard busy(m_impl->busy);
    if (m_impl->connected)
    {
        OX_LOG_ERROR(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage:   Storage is already connected.");
        return false;
    }
    try
    {
        std::shared_ptr<HttpClient> client = HttpClient::Create(base.GetRoot());
        if (client == nullptr)
        {
            OX_LOG_ERROR(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage:   Failed to create Http Client");
            return false;
        }

        // Listings name items by their full server path; below a base folder
        // the tree and the downloads are relative to that folder.
        std::string basePrefix = Util::UrlDecode(base.GetComponents().path);
        while (!basePrefix.empty() && basePrefix.back() == '/')
            basePrefix.pop_back();

        auto tree = std::make_unique<NodeTree>();
        int files = 0;
        int folders = 0;
        int total = 0;
        for (const std::string& root : rootList)
        {
            Uri::Components components = base.GetComponents();
            std::vector<std::string> parts;
            Util::Split(root, parts, "\\/", true, true);
            for (const std::string& part : parts)
                components.AppendPath(part + "/", true);
            const Uri listingUri = components.ToUri();

            HttpHeaderMap headers;
#if !OX_KERNEL_PRIVATE
            headers["Accept-Encoding"] = "gzip, deflate";
#endif
            std::unique_ptr<IHttpRequest> request = CreateHttpRequest(listingUri, headers);
            if (request == nullptr)
                return false;
            std::shared_ptr<IStream> body;
            bool listed = false;
            for (int attempt = 0; attempt < kListingAttempts && !listed; ++attempt)
            {
                // A fresh stream each time: a broken attempt must not leave bytes in front of the next.
                body = Util::CreateMemoryStream(listingUri.ToString().c_str());
                if (!request->Get(body, 0))
                    continue;
                request->Wait();
                listed = IsSuccess(*request);
            }
            if (!listed)
            {
                OX_LOG_DEBUG(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage:   Failed to list \"%s\" (status %d).",
                             listingUri.GetComponents().path.c_str(), request->GetResponseCode());
                return false;
            }

            const HttpHeaderMap& responseHeaders = request->GetResponseHeaders();
            const auto encoding = responseHeaders.find("Content-Encoding");
            if (encoding != responseHeaders.end() && !encoding->second.empty() &&
                encoding->second != "identity")
            {
                if (!body->Seek(0, STREAM_SEEK_BEGIN))
                    return false;
                std::shared_ptr<IStream> decoder;
#if !OX_KERNEL_PRIVATE
                if (encoding->second == "gzip")
                    decoder = Util::CreateGZipStream(body, false);
                else if (encoding->second == "deflate")
                    decoder = Util::CreateDeflateStream(body, false);
#endif
                // An encoding that cannot be decoded gives no listing.
                std::shared_ptr<IStream> decoded = Util::CreateMemoryStream(listingUri.ToString().c_str());
                if (decoder == nullptr || !decoder->CopyTo(*decoded) || decoder->HasFailed() ||
                    (decoded->GetSize() == 0 && body->GetSize() != 0))
                {
                    OX_LOG_DEBUG(OX_HTTP_STORAGE_CONNECT, 0,
                                 "HttpStorage:   Cannot decode the listing of \"%s\".",
                                 listingUri.GetComponents().path.c_str());
                    return false;
                }
                body = std::move(decoded);
            }

            size_t offset = 0;
            bool offsetKnown = false;
            std::vector<std::string> names;
            for (const std::string_view line : Util::SplitHttpListingLines(BytesOf(*body)))
            {
                ++total;
                HttpListingEntry entry;
                if (!Util::ParseHttpListingLine(line, entry))
                    continue;
                std::string_view path = entry.path;
                if (!basePrefix.empty() && path.size() > basePrefix.size() &&
                    path[basePrefix.size()] == '/' && path.substr(0, basePrefix.size()) == basePrefix)
                    path.remove_prefix(basePrefix.size());
                if (!offsetKnown)
                {
                    offset = FindNoCase(path, root);
                    offsetKnown = true;
                }
                if (path.size() <= offset || !Util::SplitHttpListedPath(path.substr(offset), names) ||
                    names.empty())
                    continue;
                HttpStorageNode* node = tree->Find(tree->root, names, names.size(), true);
                if (entry.isFolder)
                {
                    ++folders;
                    continue;
                }
                node->isFile = true;
                node->listedSize = entry.size;
                node->content.reset();
                ++files;
            }
        }

        OX_LOG_DEBUG(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage:   Found %d files, %d directories, %d total",
                     files, folders, total);
        if (total > files + folders)
            OX_LOG_DEBUG(OX_HTTP_STORAGE_CONNECT, 0,
                         "HttpStorage:   %d unknown nodes, will be removed on next commit",
                         total - files - folders);

        std::lock_guard lock(m_impl->files);
        m_impl->client = std::move(client);
        m_impl->base = base;
        m_impl->basePath = std::move(basePrefix);
        m_impl->tree = std::move(tree);
        m_impl->connected = true;
    }
    catch (const std::exception& error)
    {
        OX_LOG_DEBUG(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage:   Failed: %s", error.what());
        return false;
    }
    OX_LOG_DEBUG(OX_HTTP_STORAGE_CONNECT, 0, "HttpStorage:   Connected.");
    return true;
}

bool HttpStorage::CreateDirectory(const std::string& path)
{
    std::vector<std::string> names;
    const bool valid = Util::SplitHttpStoragePath(path, names);
    const std::string joined = Util::Join(names, "/", false);
    OX_LOG_DEBUG(OX_HTTP_STORAGE_CREATE_DIRECTORY, 0, "HttpStorage: Creating directory \"%s\"",
                 valid ? joined.c_str() : path.c_str());

    std::lock_guard busy(m_impl->busy);
    if (!m_impl->connected)
    {
        OX_LOG_DEBUG(OX_HTTP_STORAGE_CREATE_DIRECTORY, 0, "HttpStorage:   Storage is not connected.");
        return false;
    }
    if (!valid)
    {
        OX_LOG_DEBUG(OX_HTTP_STORAGE_CREATE_DIRECTORY, 0, "HttpStorage:   Path leaves the storage.");
        return false;
    }
    if (names.empty())
    {
        OX_LOG_DEBUG(OX_HTTP_STORAGE_CREATE_DIRECTORY, 0, "HttpStorage:   Path is empty.");
        return false;
    }

    NodeTree& tree = *m_impl->tree;
    std::lock_guard files(m_impl->files);
    HttpStorageNode* parent = tree.Find(tree.root, names, names.size() - 1, false);
    if (parent == nullptr || parent->isFile || parent->state == NODE_REMOVED)
        return false;
    HttpStorageNode* child = parent->FindChild(names.back());
    if (child == nullptr || child->state == NODE_REMOVED)
    {
        if (child == nullptr)
            child = tree.AddChild(parent, names.back());
        child->isFile = false;
        child->ClearRecord();
        child->state = NODE_LOCAL;
        return true;
    }
    if (child->isFile)
    {
        OX_LOG_DEBUG(OX_HTTP_STORAGE_CREATE_DIRECTORY, 0,
                     "HttpStorage:   File with same name already exists.");
        return false;
    }
    return true;
}

bool HttpStorage::Remove(const std::string& path)
{
    std::vector<std::string> names;
    const bool valid = Util::SplitHttpStoragePath(path, names);
    const std::string joined = Util::Join(names, "/", false);
    OX_LOG_DEBUG(OX_HTTP_STORAGE_REMOVE, 0, "HttpStorage: Removing \"%s\"",
                 valid ? joined.c_str() : path.c_str());

    std::lock_guard busy(m_impl->busy);
    if (!m_impl->connected)
    {
        OX_LOG_DEBUG(OX_HTTP_STORAGE_REMOVE, 0, "HttpStorage:   Storage is not connected.");
        return false;
    }
    HttpStorageNode* node = valid && !names.empty() ? m_impl->Lookup(path) : nullptr;
    std::lock_guard files(m_impl->files);
    if (node == nullptr || node->state == NODE_REMOVED)
    {
        OX_LOG_DEBUG(OX_HTTP_STORAGE_REMOVE, 0, "HttpStorage:   Item does not exists.");
        return false;
    }
    if (node->isFile)
    {
        if (node->readers > 0 || node->writers > 0)
        {
            OX_LOG_DEBUG(OX_HTTP_STORAGE_REMOVE, 0, "HttpStorage:   File is in use.");
            return false;
        }
        node->ClearRecord();
    }
    else
    {
        for (const HttpStorageNode* child : node->children)
        {
            if (child->state != NODE_REMOVED)
            {
                OX_LOG_DEBUG(OX_HTTP_STORAGE_REMOVE, 0, "HttpStorage:   Directory is not empty.");
                return false;
            }
        }
    }
    node->state = NODE_REMOVED;
    return true;
}

bool HttpStorage::Stat(const std::string& path, VirtualFileSystem::StatInfo& info)
{
    std::lock_guard busy(m_impl->busy);
    HttpStorageNode* node = m_impl->Lookup(path);
    std::lock_guard files(m_impl->files);
    if (node == nullptr || node->state == NODE_REMOVED)
        return false;
    FillStat(*node, info);
    return true;
}

std::unique_ptr<VirtualFileSystem::IIterator> HttpStorage::CreateIterator(const std::string& path,
                                                                          bool recursive)
{
    std::lock_guard busy(m_impl->busy);
    HttpStorageNode* node = m_impl->Lookup(path);
    {
        std::lock_guard files(m_impl->files);
        if (node == nullptr || node->state == NODE_REMOVED)
            return nullptr;
    }
    std::vector<HttpStorageNode*> nodes;
    if (recursive)
    {
        nodes.push_back(node);
        CollectDescendants(node, nodes);
    }
    else
    {
        nodes = node->children;
    }
    return std::make_unique<HttpStorageIterator>(m_impl, std::move(nodes));
}

std::unique_ptr<VirtualFileSystem::IFile> HttpStorage::Open(const std::string& path, uint32_t mode)
{
    if (mode > FILE_OPEN_APPEND)
        return nullptr;
    std::lock_guard busy(m_impl->busy);
    std::vector<std::string> names;
    if (!m_impl->connected || !Util::SplitHttpStoragePath(path, names) || names.empty())
        return nullptr;
    NodeTree& tree = *m_impl->tree;
    HttpStorageNode* parent = tree.Find(tree.root, names, names.size() - 1, false);
    HttpStorageNode* node = parent != nullptr ? parent->FindChild(names.back()) : nullptr;

    std::unique_lock files(m_impl->files);
    if (parent == nullptr || parent->isFile || parent->state == NODE_REMOVED)
        return nullptr;
    // A removed file is gone: it is not read again from the server.
    const bool exists = node != nullptr && node->state != NODE_REMOVED;
    if (exists && !node->isFile)
        return nullptr;

    if (mode == FILE_OPEN_READ)
    {
        if (!exists || node->writers > 0)
            return nullptr;
        files.unlock();
        // No writer can appear meanwhile: opening one needs the busy lock.
        if (!m_impl->SyncFile(node))
            return nullptr;
        files.lock();
        std::shared_ptr<IStream> content = node->content;
        const std::string_view bytes = BytesOf(*content);
        std::shared_ptr<IStream> view =
            Util::CreateMemoryStream(bytes.empty() ? nullptr : bytes.data(),
                                     static_cast<uint32_t>(bytes.size()), false, false, nullptr);
        if (view == nullptr)
            return nullptr;
        ++node->readers;
        return std::make_unique<HttpFile>(m_impl, node, false, std::move(view), std::move(content));
    }

    if (!exists)
    {
        if (mode == FILE_OPEN_APPEND)
            return nullptr;
        if (node == nullptr)
            node = tree.AddChild(parent, names.back());
        node->isFile = true;
        node->ClearRecord();
        node->state = NODE_LOCAL;
    }
    if (node->readers > 0 || node->writers > 0)
        return nullptr;
    std::shared_ptr<IStream> content;
    if (mode != FILE_OPEN_WRITE)
    {
        // Reading or appending starts from the file's bytes, so a listed file
        // is downloaded first rather than overwritten with only what is written now.
        if (node->content == nullptr && node->state == NODE_LISTED)
        {
            files.unlock();
            if (!m_impl->SyncFile(node))
                return nullptr;
            files.lock();
        }
        content = node->content;
    }
    const std::string_view bytes = content != nullptr ? BytesOf(*content) : std::string_view();
    std::shared_ptr<IStream> stream = Util::CreateMemoryStream(
        bytes.empty() ? nullptr : bytes.data(), static_cast<uint32_t>(bytes.size()), true, true, nullptr);
    if (stream == nullptr || (mode == FILE_OPEN_APPEND && !stream->Seek(0, STREAM_SEEK_END)))
        return nullptr;
    ++node->writers;
    return std::make_unique<HttpFile>(m_impl, node, true, std::move(stream), nullptr);
}
} // namespace OX_KERNEL_NS
