#pragma once

// The engine's XML tree node (see IXMLNode). A loaded tree does not copy the
// document: its names, attributes and texts point into the buffer of the
// parser that read it, and every node of the tree holds a shared reference to
// that parser, so the buffer lives as long as some node of the tree does.
// Only values set later through the setters are copied, into storage owned by
// the node. Nodes are always held by shared pointers (Create).

#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLAttributes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CXMLSaxParser;

class CXMLNodeEx final : public IXMLNode
{
public:
    // The deepest element nesting LoadXMLFile accepts: trees are walked
    // recursively (writing, clearing, destroying, reading the configuration),
    // so a crafted document must not be able to make them arbitrarily deep.
    static constexpr uint32_t MaxLoadDepth = 512;

    static std::shared_ptr<CXMLNodeEx> Create();

    CXMLNodeEx();
    ~CXMLNodeEx() override;
    CXMLNodeEx(const CXMLNodeEx&) = delete;
    CXMLNodeEx& operator=(const CXMLNodeEx&) = delete;

    bool SaveToStream(const std::shared_ptr<IStreamWriter>& writer) const override;
    bool LoadXMLFile(const std::shared_ptr<IStreamReader>& reader, uint32_t size = 0) override;

    std::shared_ptr<IXMLNode> AddChild() override;
    uint32_t GetChildCount() const override;
    std::shared_ptr<IXMLNode> GetChild(uint32_t index) const override;
    IXMLNode* GetChildAt(uint32_t index) const override;
    std::shared_ptr<IXMLNode> FindChild(std::string_view name, uint32_t n = 0) const override;
    void RemoveChild(uint32_t index) override;

    void SetText(std::string_view text) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    void RemoveAttribute(std::string_view name) override;
    void SetName(std::string_view name) override;

    const char* GetText() const override;
    bool IsTextEmpty() const override;
    const char* GetName() const override;
    bool IsName(std::string_view name) const override;
    const char* GetAttribute(std::string_view name) const override;
    bool HasAttribute(std::string_view name) const override;

    // Forgets the node's own name, text and attributes.
    void ClearContent();
    // ClearContent, then clears every child recursively, empties the child
    // list and drops the document reference.
    void Clear();

private:
    // Appends the node and its subtree to the text of the file.
    void WriteNode(std::string& out, uint32_t depth) const;
    void ReleaseName();
    void ReleaseText();

    std::shared_ptr<CXMLSaxParser> m_Document;
    const char* m_pName = nullptr;
    const char* m_pText = nullptr;
    bool m_OwnsName = false;
    bool m_OwnsText = false;
    CXMLAttributes m_Attributes;
    std::vector<std::shared_ptr<CXMLNodeEx>> m_Children;
};
} // namespace ox
