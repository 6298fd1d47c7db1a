#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutPart.h"

#include <vector>

namespace Vireo {

class LayoutPartList;
class TLayoutObjectAttrs;
class TNLayout;

// Changes of a layout's structure made from its table view: group and
// grand-summary parts, and field columns of the body.
class TableLayoutBuilder {
public:
    static constexpr int16_t kSummaryPartHeight = 20;
    static constexpr int16_t kNewColumnWidth = 120;
    // The object flag of a column the table view added to the layout: it
    // may be taken out again, where the layout's own columns can only be
    // hidden.
    static constexpr uint32_t kAddedInTable = 0x20000;

    // Index of the part of the type breaking on the field ("occurrence::
    // field"; empty for the grand summaries), or -1. A part that counts as
    // absent in the table view is found only when asked for.
    static int FindPart(const LayoutPartList& parts, LayoutPart::PartType type, const unistring& breakField,
        bool includeAbsent = true);
    // Adds the part above or below the body, moving the objects below it
    // down; a part already there that counted as absent comes back.
    static Error AddPart(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField);
    // Removes the part with the objects in it, moving the objects below up.
    // Error 3 when there is no such part.
    static Error RemovePart(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField);
    // New columns at the right end of the body, flagged kAddedInTable, with
    // the attributes given or else in the style of its last column; the
    // layout grows to hold them unless it is loading its table layout.
    // Error 3 without a body part.
    static Error AddColumns(TNLayout& layout, const std::vector<unistring>& fields, int16_t width,
        std::vector<LayoutObject::Key>* added = nullptr, const TLayoutObjectAttrs* attrs = nullptr);
    // The field objects of the body, hidden ones too, left to right (top
    // to bottom where they stand one above the other).
    static std::vector<LayoutObject::Key> GetColumns(const TNLayout& layout, bool withHidden);
    // Moves the columns of the list before or after the target column of
    // the list: the columns take each other's places from the left, each
    // keeping its width and the gaps staying in place. Error 3 when the
    // target is not in the list or the columns do not share one line (a
    // form's stacked fields keep their places).
    static Error MoveColumns(TNLayout& layout, const std::vector<LayoutObject::Key>& columns,
        const std::vector<LayoutObject::Key>& moved, LayoutObject::Key target, bool before);

    // The table shows its layout as it is again: hidden columns and parts
    // left out of the table come back.
    static void ClearTableLayout(TNLayout& layout);

    // The table view's own layout of the body: a cell for each visible
    // column, in layout coordinates, and the height of a row. Columns keep
    // their places where they stand side by side; one that overlaps the
    // column before it moves right of it, the columns after it following,
    // and the first starts where the body's objects start. When the columns
    // do not share one line (a form) the row is the height of the first
    // column plus a margin above and below, every cell that high.
    struct TableColumn {
        LayoutObject::Key key = LayoutObject::kNoObjectKey;
        XRect cell;
    };
    struct TableLayout {
        std::vector<TableColumn> columns;
        int16_t rowHeight = 0;
        // The columns share one line of the layout (no form's stack).
        bool inOneLine = true;
    };
    static constexpr int16_t kRowMargin = 2;
    static TableLayout GetTableLayout(const TNLayout& layout);
    // The cell of a visible column's object; false for any other object.
    static bool GetColumnCell(const TNLayout& layout, LayoutObject::Key key, XRect& cell);

    // The leading or trailing grand summary, added when missing.
    static Error AddGrandSummaryPart(TNLayout& layout, LayoutPart::PartType type);
    // Puts the summary field into the leading or trailing grand summary,
    // under the column of the field it summarises (below what the part
    // shows there, the part growing to hold it) and in its style; one there
    // already is kept. Error 3 without that part or column.
    static Error AddSummaryField(TNLayout& layout, const unistring& summaryField, const unistring& summarisedField,
        bool leading);
    // Takes the summary field's objects out of the grand summary; error 3
    // when it holds none, error 3 too when one of them is locked.
    static Error RemoveSummaryField(TNLayout& layout, const unistring& summaryField, bool leading);
    // A group part's row shows its break field: an object of the field
    // under the field's body column, in its style without a fill, or at the
    // left of the table without one (with the attributes given, without a
    // fill); the part loses kBreakFieldLeftOut. Leaving it out sets the flag
    // and takes the part's objects of the field out. Error 3 without such a
    // group part.
    static Error AddBreakField(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField,
        const TLayoutObjectAttrs* attrs = nullptr);
    static Error LeaveOutBreakField(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField);
    // Whether a field object of the part at the index shows the field.
    static bool DoesPartShowField(const TNLayout& layout, size_t part, const unistring& field);
    // Whether a part of the type shows the field; blocked tells that its
    // object there is locked, so it cannot be taken out.
    static bool IsFieldInPart(const TNLayout& layout, const unistring& field, LayoutPart::PartType type,
        bool* blocked = nullptr);
    // The body's own fill: a background colour that paints. The table view
    // and the layout share the one body, so there is no second definition
    // to ask.
    static bool DoesBodyPartHaveFillColor(const TNLayout& layout);
    // The fill of the leading or trailing group part breaking on the field;
    // no colour without that part. Setting it is error 3 without the part.
    static TNStyle::Color GetGroupFillColor(const TNLayout& layout, const unistring& breakField, bool leading);
    static Error SetGroupFillColor(TNLayout& layout, const unistring& breakField, const TNStyle::Color& color,
        bool leading);
    // Alternate styling is on and the alternate style paints a background;
    // the colour is given back when asked.
    static bool DoesBodyPartHaveAlternateBackgroundColor(const TNLayout& layout, TNStyle::Color* color = nullptr);
};

}
