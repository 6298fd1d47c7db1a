#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/ParagraphStyle.h"

class IView;
class TNDocWindow;

// The text being edited, as the data-entry layer gives it to the rulers.
struct RulerTextHooks {
    // The text view of the window's active object; null while no text is edited.
    IView* (*activeTextView)(TNDocWindow&) = nullptr;
    // The paragraph style of the edited text's selection.
    bool (*readParaStyle)(TNDocWindow&, Vireo::ParagraphStyle&) = nullptr;
    // Gives the style to the selected paragraphs; false when no text is edited.
    bool (*applyParaStyle)(TNDocWindow&, const Vireo::ParagraphStyle&) = nullptr;
    // The Tabs dialog on one tab stop of the edited paragraph.
    void (*tabFormat)(TNDocWindow&, int16_t tab) = nullptr;
};
void RULER_SetTextHooks(const RulerTextHooks& hooks);
IView* RULER_GetActiveTextView(TNDocWindow& window);
// A double click on a tab stop of the text ruler.
void RULER_TabFormat(TNDocWindow& window, int16_t tab);

// The text ruler applies: browse mode, or layout mode with full access to
// the layout; never for a concealed field.
bool RULER_IsEnabled(const TNDocWindow& window);
// Whether the text ruler edits the window's text now: it applies, the
// window shows it (the layout's text ruler in browse and find mode, the
// rulers in layout mode) and a text is being edited.
bool RULER_EditEnabled(TNDocWindow& window);
// Margins and indents that leave no room in a text of the width become 0.
void RULER_ValidateParagraphMargins(Vireo::ParagraphStyle& style, double width);
// Applies the selection's paragraph style to the edited text and refreshes the ruler.
void RULER_ApplyParaFormat(TNDocWindow& window);
// Inches, centimetres, points, round.
void RULER_CycleUnits(TNDocWindow& window);
// Recomputes the window's text-ruler flag (reading the edited text's
// paragraph when it is on) and redraws the text ruler; answers the flag.
bool RULER_InvalTextRuler(TNDocWindow& window, bool now);
// The display pass: the text ruler follows a text that began or ended editing.
void RULER_ValidateTextRuler(TNDocWindow& window);
void RULER_OnContextMenu(const Vireo::CoordPoint& screenPoint);
