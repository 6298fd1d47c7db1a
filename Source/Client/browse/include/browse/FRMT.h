#pragma once

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class unistring;
}

// The Paragraph and Tabs commands: the format dialogs over the paragraph
// style of the selection, applied to it when confirmed.
void FRMT_SetParagraphFormat(TNDocWindow& window, bool focusIndents, bool showApply);
void FRMT_SetTabFormat(TNDocWindow& window, int16_t tab, bool showApply);
// Asks for a point size, starting from the number in the text; on OK the
// text becomes the size with its unit ("13 Point") and the answer is true.
bool FRMT_SetCustomPtSize(Vireo::unistring& size);
