#pragma once

#include "Plinth/Error.h"
#include "Trellis/ScriptStepList.h"

#include <cstdint>
#include <vector>

class ItemExList;
class XMLItemExList;

// Schema items on the clipboard as one UTF-8 XML document, alone under
// its type.
void CopyItems(ItemExList& source, XMLItemExList& xml, uint32_t scrapType);
// Error 408 when the type is not on the clipboard; an empty entry pastes
// nothing. The text is outside input: see XMLItemExList::Load.
Vireo::Error PasteFromScrap(XMLItemExList& xml, ItemExList& destination, uint32_t scrapType);

// The steps at the indexes of a script's step list, copied.
void CopyScriptSteps(const Vireo::ScriptStepListIter& steps, const std::vector<int16_t>& indexes);
bool CanPasteScriptSteps();
// Pastes behind the step at the position (negative: at the end).
Vireo::Error PasteScriptSteps(const Vireo::ScriptStepListIter& steps, int16_t position);
