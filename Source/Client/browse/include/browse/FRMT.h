#pragma once

#include <cstdint>

class TNDocWindow;

// The Paragraph and Tabs commands: the format dialogs over the paragraph
// style of the selection, applied to it when confirmed.
void FRMT_SetParagraphFormat(TNDocWindow& window, bool focusIndents, bool showApply);
void FRMT_SetTabFormat(TNDocWindow& window, int16_t tab, bool showApply);
