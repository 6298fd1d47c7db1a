#pragma once

#include "Plinth/Error.h"
#include "Plinth/Geometry.h"
#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Stratum/DBField.h"

#include <cstdint>
#include <filesystem>
#include <functional>

class CTNDialog;
class DSFileUser;
class TNError;
class XWndView;

namespace Vireo {
class DBFileUser;
class TNLayout;
class UniversalPath;
struct TNScriptStep;
}

// Helpers of the option dialogs of script steps. A step's calculation is
// reached by its setting number; its context is a table occurrence.

// Asks for the file a file step works on (save a copy, insert picture,
// send mail, recover file, insert file, export field contents, insert PDF,
// insert audio or video): true when one was chosen. Steps without a file
// question answer false. Errors of the question are shown. A question that
// offers compression (insert file) takes and gives the choice in compress.
bool SCRIPTS_SpecifyFile(Vireo::UniversalPath& path, short stepId, const Vireo::DBFileUser* file,
    bool* compress = nullptr);
// The panels of the steps whose questions belong to the layers above (the
// container steps, the mail attachment): 0 chosen, 1 cancelled.
using SCRIPTS_FileQuestion = std::function<Vireo::Error(std::filesystem::path&, bool* compress)>;
void SCRIPTS_SetFileQuestion(short stepId, SCRIPTS_FileQuestion question);

// Sets the control's text to the text in straight double quotes; an empty
// text stays empty.
void SCRIPTS_SetQuotedText(CTNDialog* dialog, const Vireo::unistring& text, short controlId);

// Shortens the text to the rectangle's width less 40 in a 12-point text
// style (truncate), then puts it in the parentheses of list 129 (wrap).
void UpdateTextCtl(const DSFileUser& file, Vireo::unistring& text, Vireo::XRect& rect, bool wrap, bool truncate);

// The character set a file type exports and imports by default.
int GetDefaultCharacterSet(const Vireo::QuadChar& fileType);

// Puts the step's calculation into the control with all of it selected;
// the context occurrence is taken over only for a calculation that is not
// empty.
Vireo::Error LoadCalculation(CTNDialog& dialog, short controlId, const Vireo::DBFileUser& file,
    const Vireo::TNScriptStep& step, uint64_t& contextAlias, uint16_t setting);

// Edits the control's formula in the calculation dialog, the control
// keeping its check back meanwhile. On OK the control shows the new formula
// and has the focus, and the context occurrence is the dialog's; true.
bool EditCalculation(XWndView& view, short controlId, const Vireo::DBFileUser& file, uint64_t& contextAlias,
    Vireo::DBDataType resultType, bool parse, const Vireo::TNLayout* layout);

// Checks the control's formula (the text of a disabled control is empty):
// checkOnly writes the normalised formula back into the control, else it
// is stored in the step. A failing formula keeps the focus in the control
// with its faulty range selected, is shown, and is the answer.
Vireo::Error SaveCalculation(XWndView& view, short controlId, Vireo::DBFileUser& file, Vireo::TNScriptStep& step,
    uint64_t contextAlias, Vireo::DBDataType resultType, uint16_t setting, bool checkOnly);

// Selects in an edit control the text a calculation error points at.
void HiliteErrorText(XWndView& view, short controlId, const TNError& error);

// Gives the control the focus unless a calculation edit is alerting.
void DoSetFocus(XWndView& view, unsigned controlId);
