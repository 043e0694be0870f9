#pragma once

// Small lookups the widget code shares: a widget's custom highlight
// components, the nearest break position of the text layout and the 32-bit
// hash of a label's text; and the ordered containers of the module.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CClassField;
class CHierarchyObject;
class CRttiClass;

// Ascending unsigned positions without duplicates (text break positions).
using PositionSet = std::set<uint32_t>;
// Ascending float positions without duplicates (scroll snap positions).
using SnapPositionSet = std::set<float>;
// Lip-sync timeline: start time -> image code, image code -> image name.
using LipsyncTimeline = std::map<int32_t, int16_t>;
using LipsyncImageNames = std::map<int16_t, std::string>;

// The highlight components of the widget for its components field: first
// the children of its group named like the field, then its own children named
// like the field followed by "_". True when one was added.
bool CollectHighlightComponents(const CHierarchyObject& widget, const CClassField& componentsField,
                                std::vector<std::shared_ptr<CRttiClass>>& out);
// The first of them, found through the widget class's "WidgetComponents"
// field; empty when there is none.
std::shared_ptr<CRttiClass> FindCustomHighlightComponent(const CHierarchyObject& widget);

// The element nearest to the position (a tie goes to the larger one); the
// end when the set is empty.
PositionSet::const_iterator FindNearestPosition(const PositionSet& positions, uint32_t position);

// The kernel's seeded 32-bit hash of the text's bytes.
uint32_t HashText32(std::string_view text);
} // namespace ox
