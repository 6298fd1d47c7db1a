/*
 * Carries script steps over the general pasteboard as XML: Copy writes them under two types, while
 * CanPaste and Read look at kPasteboardType alone, so plain text does not count as steps.
 */
#include "scripts/ScriptStepClipboard.h"

#include "Trellis/XMLIScriptStep.h"
#include "Trellis/XMLScriptStep.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"

namespace {

NSPasteboard& Board()
{
    return NSPasteboard::pasteboardWithName(NSGeneralPboard);
}

}

void ScriptStepClipboard::Copy(const std::vector<Vireo::TNScriptStep>& steps)
{
    const std::string xml = Vireo::XMLScriptStep::GenerateScriptSteps(steps);
    // Declaring the types replaces the old contents, so it must come before the data is set.
    Board().declareTypes({ kPasteboardType, NSStringPboardType });
    Board().setDataForType(xml, kPasteboardType);
    Board().setDataForType(xml, NSStringPboardType);
}

bool ScriptStepClipboard::CanPaste()
{
    return Board().dataForType(kPasteboardType) != nullptr;
}

Vireo::Error ScriptStepClipboard::Read(std::vector<Vireo::TNScriptStep>& out)
{
    const std::string* xml = Board().dataForType(kPasteboardType);
    if (!xml)
        return Vireo::Error(1630);
    return Vireo::XMLIScriptStep::Import(*xml, out);
}
