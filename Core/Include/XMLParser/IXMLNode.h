#pragma once

// An XML document tree node: a name, an ordered list of attributes, an
// optional text and an ordered list of children. An element holds either text
// or children in a file (mixed content does not load).
//
// Keys and values are passed as byte ranges and compared byte-wise over their
// whole length. Text answers are zero-terminated, never null (the empty text
// for an absent value), and stay valid while the node is unchanged; a text set
// with a zero byte inside ends at that byte.
//
// Writing is raw: names, values and texts go out exactly as stored, nothing is
// escaped (the dictionary files rely on that). A value must not hold a double
// quote and a text must not hold "<" if the file is to load again; code that
// stores arbitrary user text encodes it with XMLEncodeText (XMLText.h) and
// decodes it with XMLDecodeText after loading.

#include <cstdint>
#include <memory>
#include <string_view>

namespace ox
{
class IStreamReader;
class IStreamWriter;

class IXMLNode
{
public:
    virtual ~IXMLNode() = default;

    // Writes the node and its subtree with one tab of indentation per level
    // (none at the top and below depth 10), each element on its own line. A
    // node without a name is not written, nor are its children. False (logged)
    // for an empty writer and when the stream does not take every byte.
    virtual bool SaveToStream(const std::shared_ptr<IStreamWriter>& writer) const = 0;
    // Replaces the node's whole content with the document read from the
    // reader: size bytes, or the rest of the stream for 0. The first element
    // becomes this node; whatever follows its end is read into the same tree
    // (a second top-level element becomes a child). False for a reader that
    // cannot be read, a malformed document, an end tag without an open
    // element, a top-level element that holds text, an element left open at
    // the end of the document and nesting deeper than the loader allows; the
    // node then keeps what was read so far.
    virtual bool LoadXMLFile(const std::shared_ptr<IStreamReader>& reader, uint32_t size = 0) = 0;

    // Appends a new empty child (no name, no text).
    virtual std::shared_ptr<IXMLNode> AddChild() = 0;
    virtual uint32_t GetChildCount() const = 0;
    // Empty when the index is not below the count.
    virtual std::shared_ptr<IXMLNode> GetChild(uint32_t index) const = 0;
    // The child without taking a reference; null (and an assertion) when the
    // index is not below the count.
    virtual IXMLNode* GetChildAt(uint32_t index) const = 0;
    // The n-th (from 0) child with that name; children without a name never
    // match.
    virtual std::shared_ptr<IXMLNode> FindChild(std::string_view name, uint32_t n = 0) const = 0;
    // Clears the child's whole subtree and removes it; later children keep
    // their order. Nothing for an index not below the count.
    virtual void RemoveChild(uint32_t index) = 0;

    // Setters store copies; an empty text or name stores none.
    virtual void SetText(std::string_view text) = 0;
    // An existing attribute of that name takes the value in its position;
    // otherwise the pair is appended. An empty value stores none (written as
    // ""); an empty name sets nothing.
    virtual void SetAttribute(std::string_view name, std::string_view value) = 0;
    // Removes the first attribute of that name; the last attribute moves into
    // its position.
    virtual void RemoveAttribute(std::string_view name) = 0;
    virtual void SetName(std::string_view name) = 0;

    virtual const char* GetText() const = 0;
    virtual bool IsTextEmpty() const = 0;
    virtual const char* GetName() const = 0;
    // A node without a name equals only the empty key.
    virtual bool IsName(std::string_view name) const = 0;
    // The value of the first attribute of that name; the empty text when
    // absent or valueless.
    virtual const char* GetAttribute(std::string_view name) const = 0;
    virtual bool HasAttribute(std::string_view name) const = 0;
};
} // namespace ox
