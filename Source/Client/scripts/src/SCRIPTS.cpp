/*
 * Helpers that script step dialogs use to choose files and to load, edit and save calculations.
 * File choice is switched on the step id: three steps have built-in panels, and the rest use a
 * question registered beforehand with SCRIPTS_SetFileQuestion. A calculation moves from the step
 * into a dialog control, through the calculation dialog, and back into the step after validation.
 * Its table context travels beside the text as an alias number, and is stored in the step by name.
 */
#include "scripts/SCRIPTS.h"
#include "scripts/CTNSendMail.h"

#include "calc/LaunchCalcDialog.h"
#include "calc/SpecifyCalcModel.h"
#include "dialogs/CTNCalculationEditCtl.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "files/OpenMgr.h"
#include "files/SaveACopy.h"
#include "framework/CMacEdit.h"
#include "framework/XResString.h"
#include "framework/XWndView.h"
#include "text/XBasicFontMetric.h"
#include "text/XGraphicsTextStyle.h"

#include "Lattice/igColor.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNTranslationData.h"

#include <map>
#include <utility>

namespace {

constexpr int16_t kTextList = 129;
constexpr int16_t kOpenParenthesis = 1018;
constexpr int16_t kCloseParenthesis = 1019;
constexpr float kTruncatePointSize = 12;
constexpr int32_t kTruncateMargin = 40;
// The largest signed 16-bit value, used as the end of a selection that starts at 0.
constexpr int kSelectAllEnd = 32767;
constexpr short kSaveACopyStep = 37;
constexpr short kInsertPictureStep = 56;
constexpr short kInsertPDFStep = 158;
constexpr short kInsertAudioVideoStep = 159;
constexpr short kRecoverFileStep = 95;
constexpr short kSendMailStep = 63;
constexpr uint16_t kDatabaseFileOptions = 0x2004;
constexpr int16_t kErrCancelled = 1;

std::map<short, SCRIPTS_FileQuestion>& FileQuestions()
{
    // Created on first use, so a question can be registered during static initialisation without
    // depending on the order of source files.
    static std::map<short, SCRIPTS_FileQuestion> questions;
    return questions;
}

// The copy kind the user chose last in the save-a-copy panel.
int32_t sLastCopyKind = kSaveCopyPlain;

// Turns a panel's error into yes or no. A cancel, code 1, is a silent no; any other error is shown
// to the user first.
bool Chosen(const Vireo::Error& e)
{
    if (e && e.Code() != kErrCancelled)
        TNError::HandleError(TNError(e));
    return !e;
}

// The prefix a chosen file's path is marked with.
Vireo::unistring PathKind(short stepId)
{
    if (stepId == kInsertPictureStep || stepId == kInsertPDFStep)
        return Vireo::UniversalPath::kType_ImagePlatform;
    if (stepId == kInsertAudioVideoStep)
        return Vireo::UniversalPath::kType_MoviePlatform;
    return Vireo::UniversalPath::kType_FilePlatform;
}

// An empty context name maps to 0, which ContextName turns back into an empty name.
uint64_t ContextAlias(const Vireo::DBFileUser& file, const Vireo::ScriptCalculation& calc)
{
    if (calc.context.empty())
        return 0;
    return const_cast<Vireo::DBFileUser&>(file).GetSchema().FindTableAlias(calc.context);
}

Vireo::unistring ContextName(Vireo::DBFileUser& file, uint64_t alias)
{
    Vireo::unistring name;
    if (alias)
        file.GetSchema().GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(alias), name);
    return name;
}

}

// Registering the same step id again replaces the earlier question.
void SCRIPTS_SetFileQuestion(short stepId, SCRIPTS_FileQuestion question)
{
    FileQuestions()[stepId] = std::move(question);
}

// The path is written only after a successful choice, so on false the caller's value is unchanged.
// The compress pointer is used only by registered questions.
bool SCRIPTS_SpecifyFile(Vireo::UniversalPath& path, short stepId, const Vireo::DBFileUser* file, bool* compress)
{
    std::filesystem::path chosen = path.GetPath();
    if (stepId == kSaveACopyStep) {
        if (!file)
            return false;
        // Remembered before chosen is filled in below. With no path, the panel starts from the
        // open file's own path and kSaveCopyKeepName is left out; with a path given, that path is
        // used and the flag is set.
        const bool noPath = chosen.empty();
        if (noPath)
            chosen = file->GetFile().GetPath();
        const uint32_t options = kSaveCopyAsk | kSaveCopyNoAccessory | (noPath ? 0u : uint32_t(kSaveCopyKeepName));
        if (!Chosen(SaveACopy(const_cast<Vireo::DBFileUser&>(*file), chosen, sLastCopyKind, options)))
            return false;
    } else if (stepId == kSendMailStep) {
        if (!OpenMgr::GetFileDialog(&AE_ExceptAppsFilter, 0, chosen))
            return false;
    } else if (stepId == kRecoverFileStep) {
        Vireo::QuadChar type = Vireo::TNTranslationData::FTTNNova;
        bool created = false;
        if (!OpenMgr::AskOpenFilePath(chosen, type, created, kDatabaseFileOptions, 0, {}))
            return false;
    } else {
        const auto question = FileQuestions().find(stepId);
        // An unregistered step, or one registered with an empty function, returns false without a
        // message.
        if (question == FileQuestions().end() || !question->second || !Chosen(question->second(chosen, compress)))
            return false;
    }
    // The prefix follows the step: 56 and 158 give an image path, 159 a movie path, and others,
    // such as 37, a plain file path.
    path = Vireo::UniversalPath(PathKind(stepId), chosen.string());
    return true;
}

void SCRIPTS_SetQuotedText(CTNDialog* dialog, const Vireo::unistring& text, short controlId)
{
    if (!dialog)
        return;
    // Empty text is passed on without quotes, so the control looks blank instead of showing a bare
    // pair of quote marks.
    dialog->SetCtlText(controlId, text.empty() ? text : Vireo::unistring(u"\"") + text + Vireo::unistring(u"\""));
}

void UpdateTextCtl(const DSFileUser&, Vireo::unistring& text, Vireo::XRect& rect, bool wrap, bool truncate)
{
    // Truncation comes before wrapping so that the closing parenthesis cannot be cut off. A
    // rectangle 200 wide leaves 160 for the text.
    if (truncate)
    {
        XGraphicsTextStyle style(0, kTruncatePointSize, 0, igColor::kBlack, false);
        TruncUniString(text, XBasicFontMetric::GetXDefaultBasicFontMetric(), style, float(rect.Width() - kTruncateMargin),
            true);
    }
    if (wrap)
        text = XGetResString(kTextList, kOpenParenthesis) + text + XGetResString(kTextList, kCloseParenthesis);
}

int GetDefaultCharacterSet(const Vireo::QuadChar& fileType)
{
    using Vireo::TNTranslationData;
    if (fileType == TNTranslationData::FTTNNova || fileType == TNTranslationData::FTExcel2007)
        return 3;
    if (fileType == TNTranslationData::FTXML)
        return 4;
    if (fileType == TNTranslationData::FTHTML)
        return 5;
    if (fileType == TNTranslationData::FTDBase)
        return 1;
    return 2;
}

Vireo::Error LoadCalculation(CTNDialog& dialog, short controlId, const Vireo::DBFileUser& file,
    const Vireo::TNScriptStep& step, uint64_t& contextAlias, uint16_t setting)
{
    const Vireo::ScriptCalculation* calc = step.GetCalculation(setting);
    const Vireo::unistring text = calc ? calc->formula : Vireo::unistring();
    dialog.SetCtlText(controlId, text);
    dialog.SelectDialogItemText(controlId, 0, kSelectAllEnd);
    // Text can be non-empty only if calc was found, so the dereference needs no further test.
    // Without a formula, contextAlias keeps the value the caller gave it.
    if (!text.empty())
        contextAlias = ContextAlias(file, *calc);
    return {};
}

// Runs the calculation dialog on a control's text. On cancel, both the control and contextAlias
// stay as they were.
bool EditCalculation(XWndView& view, short controlId, const Vireo::DBFileUser& file, uint64_t& contextAlias,
    Vireo::DBDataType resultType, bool parse, const Vireo::TNLayout* layout)
{
    auto* edit = MAC_DYNAMIC_DOWNCAST(CTNCalculationEditCtl, view.GetDlgItem(unsigned(controlId)));
    // Saved because the control is made its own companion while the dialog is up; the old id is
    // put back on confirm and cancel alike.
    const uint32_t companion = edit ? edit->GetCompanionID() : 0;
    if (edit)
        edit->SetCompanionID(uint32_t(controlId));
    CTNCalculationEditCtl::mShowAlert = 1;

    Vireo::unistring formula;
    view.GetCtlText(controlId, formula);
    SpecifyCalcModel model(const_cast<Vireo::DBFileUser&>(file), formula, int(resultType), contextAlias, layout, parse);
    const bool confirmed = LaunchCalcDialog(formula, model);
    if (confirmed) {
        view.SetCtlText(controlId, formula);
        contextAlias = model.GetContextTable();
        // Must run before mShowAlert is reset or raised: at 1 it still lets DoSetFocus through,
        // since only values above 1 block it.
        DoSetFocus(view, unsigned(controlId));
    }

    if (edit)
        edit->SetCompanionID(companion);
    CTNCalculationEditCtl::mShowAlert = 0;
    return confirmed;
}

Vireo::Error SaveCalculation(XWndView& view, short controlId, Vireo::DBFileUser& file, Vireo::TNScriptStep& step,
    uint64_t contextAlias, Vireo::DBDataType resultType, uint16_t setting, bool checkOnly)
{
    Vireo::unistring text;
    // A disabled control counts as empty text, which skips validation and is stored as an empty
    // formula.
    if (view.IsCtlEnabled(controlId))
        view.GetCtlText(controlId, text);
    Vireo::Error error;
    if (!text.empty()) {
        // Number results pass 0 here; other result types pass 1.
        const uint32_t quoting = resultType != Vireo::DBDataType::kNumber ? 1 : 0;
        error = Vireo::DBCalcFormula::IsValid(text, contextAlias, file.GetSchema(), Vireo::DBLocale {}, quoting);
    }
    if (!error) {
        // A check-only call writes the text back to the control and leaves the step alone.
        if (checkOnly)
            view.SetCtlText(controlId, text);
        else
            step.SetCalculation(setting, { text, ContextName(file, contextAlias), int16_t(resultType) });
        return {};
    }
    // On failure the step keeps its old calculation. Focus and selection are set before the alert,
    // so the faulty part is already marked when the message appears.
    view.SetCtlFocus(controlId);
    HiliteErrorText(view, controlId, TNError(error));
    // The alert's answer does not make the formula good.
    TNError shown(error);
    TNError::HandleFieldDefinitionError(shown, {}, {}, false);
    return error;
}

void HiliteErrorText(XWndView& view, short controlId, const TNError& error)
{
    Vireo::DBScanError range;
    // Not every error carries a text range; without one, the selection stays as it is.
    if (!Vireo::DBScanError::Retrieve(error, range))
        return;
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(CMacEdit, view.GetDlgItem(unsigned(controlId))))
        edit->SetSel(range.start, range.end);
}

// Does nothing while mShowAlert is above 1, so focus then stays where it is.
void DoSetFocus(XWndView& view, unsigned controlId)
{
    if (CTNCalculationEditCtl::mShowAlert > 1)
        return;
    view.SetCtlFocus(int(controlId));
}
