#pragma once

#include "layoutmode/LMU_Command.h"

#include "Plinth/ParagraphStyle.h"
#include "Trellis/TNStyle.h"

namespace Vireo {
class LayoutObject;
class TNLayout;
}

// Gives a paragraph style to every selected text object as one undoable
// step: the members its mask carries, the alignment into the object's
// style for the state the selection shows for it. Locked objects are left
// as they are (error 3312, once); a run that changes nothing leaves no
// undo step.
class LMU_ParagraphFormatCommand : public LMU_Command {
public:
    LMU_ParagraphFormatCommand(TNDocWindow& window, const Vireo::ParagraphStyle& style);
    static Vireo::Error ApplyToSelection(TNDocWindow& window, const Vireo::ParagraphStyle& style);

    // The paragraph of the first selected text object, its alignment
    // included; false when no text object is selected.
    static bool GetSelectionParagraphStyle(TNDocWindow& window, Vireo::ParagraphStyle& style);
    // As above, the alignment that of the state the selection shows for the
    // object (what the Paragraph and Tabs dialogs edit).
    static bool GetShownParagraphStyle(TNDocWindow& window, Vireo::ParagraphStyle& style);
    // The text object's paragraph with its alignment in the state; false for
    // another kind.
    static bool GetParagraphStyle(const Vireo::TNLayout& layout, const Vireo::LayoutObject& object,
        Vireo::ParagraphStyle& style, Vireo::TNStyle::State state = Vireo::TNStyle::kNormal);
    // Merges the members the mask carries into a text object, the alignment
    // for the state; true when anything changed.
    static bool ApplyToTextObject(Vireo::LayoutObject& object, const Vireo::ParagraphStyle& style,
        Vireo::TNStyle::State state = Vireo::TNStyle::kNormal);
    // The object's own alignment of its text in the state; true when it changed.
    static bool SetAlignment(Vireo::LayoutObject& object, Vireo::TNStyle::State state,
        Vireo::ParagraphStyle::Justification alignment);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    Vireo::ParagraphStyle m_style;
};
