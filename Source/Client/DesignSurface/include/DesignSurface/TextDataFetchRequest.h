#pragma once

#include "Lattice/IView.h"

#include "Plinth/unistring.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <optional>

namespace Vireo {
class BaseCharacterStyle;
class BaseStyleConverter;
class CharacterStyle;
class DBCursor;
class FieldLayoutObject;
class LayoutObject;
class Text;
class TNWindowModel;
}
class LayoutObjectRenderProxy;
class LayoutObjectView;

// Fetches the display text of a proxy's object for its row: a field's
// value in the object's data formats, or its placeholder when empty (its
// name in layout mode, nothing on a blank printed record); a text object's
// text with its merge fields and page symbols evaluated outside layout mode.
// Negative numbers and the object's conditional formats colour the text
// through the proxy's text style.
class TextDataFetchRequest {
public:
    TextDataFetchRequest(LayoutObjectRenderProxy& proxy, uint32_t objectKey, IView::ViewID viewID)
        : m_proxy(proxy), m_objectKey(objectKey), m_viewID(viewID) {}

    void ProcessImmediately();

    // The field's placeholder calculation worked out for the main cursor's
    // record (none in find mode), in the character style of the placeholder
    // state. A calculation that does not parse or evaluate gives no text.
    static void GetFormattedPlaceholderText(const Vireo::TNWindowModel& window, const Vireo::DBCursor* mainCursor,
        const Vireo::FieldLayoutObject& field, Vireo::Text& text);
    // The text colour, point size and weight the converter's style gives.
    static void ApplyTextStyle(const Vireo::BaseStyleConverter& style, Vireo::CharacterStyle& out);

private:
    const LayoutObjectView* GetObjectView() const;
    Vireo::unistring FieldDisplayName(const Vireo::FieldLayoutObject& field) const;
    std::optional<Vireo::unistring> MergeFieldText(const Vireo::unistring& name) const;
    Vireo::unistring EvaluateSymbols(const Vireo::unistring& text) const;
    // A label formula worked out for the view's record.
    Vireo::unistring EvaluateLabel(const Vireo::unistring& formula) const;
    bool ApplyConditionalFormatting(const Vireo::LayoutObject& object, Vireo::BaseCharacterStyle& style) const;
    // Puts the field's placeholder in the proxy's text; false when it has none.
    bool ShowPlaceholder(const Vireo::FieldLayoutObject& field, Vireo::BaseCharacterStyle& style);
    // The type of the object's own style in a state becomes the text's default.
    void SetOwnStyle(const Vireo::LayoutObject& object, Vireo::TNStyle::State state);
    // What a pop-up menu shows for the value: its value list's text for it.
    Vireo::unistring PopupMenuText(const Vireo::unistring& value) const;
    bool AppliesDataFormats(const Vireo::FieldLayoutObject& field) const;

    LayoutObjectRenderProxy& m_proxy;
    uint32_t m_objectKey;
    IView::ViewID m_viewID;
};
