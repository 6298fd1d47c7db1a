#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

class LayoutObject;

// How a layout object keeps its own text.
class ITextFlags {
public:
    // The object keeps its size; the text wraps inside it.
    static constexpr uint32_t kFixedSize = 2;
    // What layout mode shows is made from the stored form: a panel label
    // given by a formula, a text holding merge fields or symbols.
    static constexpr uint32_t kExpanded = 8;
    // 0 for an object without text of its own.
    static uint32_t Of(const LayoutObject& object);
};

// Whether quick find searches an object: fields, and text objects holding
// merge fields or symbols. A field may be left out; a text never is.
class IQuickFind {
public:
    static bool Concerns(const LayoutObject& object);
    static bool IsIncluded(const LayoutObject& object);
};

// The text an object stores: a text object's text, a button's label, a
// panel's literal label. False for the kinds without one.
class IExtendedData {
public:
    static bool GetText(const LayoutObject& object, unistring& text);
};

// The text shown for an object whose text flags have kExpanded (a text
// object stores it as shown); empty for the others.
unistring GetExpandedText(const LayoutObject& object);

}
