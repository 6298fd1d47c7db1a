#pragma once

#include "files/Nova11Attrs.h"
#include "files/Nova11Styles.h"
#include "Trellis/TNStyle.h"

#include <cstdint>

namespace Vireo {

class DBFileUser;
class ImageMemoryManager;
class LayoutObject;
class TLayoutObjectAttrs;
struct ConditionalFormat;

// Style values of objects converted from older layout records, whose look
// was given by pen and fill values. Lengths are points; colours come from
// the old 0-255 bytes. Each function writes the object's own values.

// A colour lightened (amount above 0) or darkened (below 0); alpha kept.
TNStyle::Color GetEffectColor(const TNStyle::Color& color, float amount);

// The four borders of the component from an old line.
void SetFromOldLineStyle(TNStyle& style, const Nova11::LineStyle& line, TNStyle::Component c, TNStyle::State s);
// The bottom border of the component (a field's text baseline) from an old line.
void SetTextBaselineFromOldLineStyle(TNStyle& style, const Nova11::LineStyle& line, TNStyle::Component c,
    TNStyle::State s);
// The background from an old fill; a patterned fill stores its pattern
// picture, through the layout's pictures when given, else in the file on
// its own. A picture that cannot be made leaves the plain colour.
void SetFromOldFillStyle(DBFileUser& user, ImageMemoryManager* images, TNStyle& style, const Nova11::FillStyle& fill,
    TNStyle::Component c, TNStyle::State s);
// The bottom border of a portal's rows from the portal's draw style.
void SetPortalRowBordersFromOldDrawStyle(TNStyle& style, const Nova11::DrawStyle& ds, TNStyle::Component c,
    TNStyle::State s);
// Background, borders, effect and shadow from a draw style; object, when
// given, is the converted object (its kind and a field's display type
// change the mapping).
void SetFromDrawStyle(TNStyle& style, const Nova11::DrawStyle& ds, TNStyle::Component c, TNStyle::State s,
    const LayoutObject* object);

// The corner radius of an old rounded object of that size.
double OldCornerRadius(double width, double height);
// The four corner radii of a rounded object; an inner border drawn by fill
// effect 1 or 2 takes them less the top border's width.
void SetOldRoundedCorners(TNStyle& style, double width, double height);
// A field's borders from its old border flags (0x01 top, 0x02 left, 0x04
// bottom, 0x08 right, 0x10 between repetitions, 0x40 baseline).
void SetFieldBordersFromOld(TNStyle& style, uint8_t displayType, uint8_t borderFlags);
// The text attributes of an older record in the new form, for an object
// of the new kind: text and paragraph styles, data formats and line
// height; a field's picture format and, where it draws text baselines,
// their line.
void ConvertOldTLayoutObjectAttrs(uint8_t kind, const Nova11::TLayoutObjectAttrs& old, TLayoutObjectAttrs& out);
// An older conditional format as the condition and text colour a
// conditional format holds now; its fill, borders and other text values
// have no place and go. False for one that sets no text colour or has
// no condition text (as every stored one: its texts live in memory only).
bool ConvertOldCFCondition(const Nova11::CFCondition& old, ConditionalFormat& out);
// Vertical alignment (flags 0x1000000, 0x2000000) and vertical writing
// (0x8) from an old object flag word; written only where they differ.
void SetTextFlagsFromOldObjectFlags(TNStyle& style, uint32_t objectFlags);

}
