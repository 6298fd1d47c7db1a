/*
 * Turns error codes into alerts and the answers into results. DisplayAlert looks first at script
 * suppression and the silent codes, then at a table, and last at a switch for codes that need
 * names or counts from the error. ConfirmAlert asks whether to go on, and further methods handle
 * script aborts, finds, field definitions and certificates. Texts pass through the parameters of
 * the shared sAlert: ErrorParamText fills them, PrepareParamText merges them into a resource
 * string, and Request shows the template.
 */
#include "dialogs/TNError.h"

#include "dialogs/CTNAlert.h"
#include "dialogs/PasswordDialogState.h"
#include "CCertificateAlertDialog.h"
#include "CFindAlertDialog.h"
#include "framework/ShellGlobals.h"
#include "framework/XKeyState.h"
#include "Stratum/DBError.h"
#include "Stratum/DBResource.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptStep.h"
#include "cocoa/NSLimitTextFormatter.h"
#include "TNErrorTables.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned short kOptionKey = 58;
const Vireo::unistring kUnknownText = Vireo::unistring::FromUTF8("?");

Vireo::unistring Number(long n)
{
    return Vireo::unistring::FromUTF8(std::to_string(n));
}

bool IsSilent(int16_t code)
{
    // A binary search, so kSilentCodes has to stay sorted in ascending order; a code put in the
    // wrong place may not be found.
    return std::binary_search(kSilentCodes, kSilentCodes + kSilentCodeCount, code);
}

const AlertRow* FindDisplayRow(int16_t code)
{
    auto end = kDisplayAlertRows + kDisplayAlertRowCount;
    // Finds the first row whose code is not smaller, which need not be the wanted one, hence the
    // comparison below. The rows must be sorted by code.
    auto it = std::lower_bound(kDisplayAlertRows, end, code, [](const AlertRow& r, int16_t c) { return r.code < c; });
    return it != end && it->code == code ? it : nullptr;
}

const ConfirmRow* FindConfirmRow(int16_t code)
{
    auto end = kConfirmAlertRows + kConfirmAlertRowCount;
    // The same search as in FindDisplayRow, and it likewise needs rows sorted by code.
    auto it = std::lower_bound(kConfirmAlertRows, end, code, [](const ConfirmRow& r, int16_t c) { return r.code < c; });
    return it != end && it->code == code ? it : nullptr;
}

// Keeps an empty name from leaving a gap in the message by putting a question mark in its place.
Vireo::unistring OrUnknown(Vireo::unistring s)
{
    return s.empty() ? kUnknownText : s;
}

Vireo::unistring FileName(const Vireo::Error& e)
{
    return OrUnknown(Vireo::DBError::GetFileName(e));
}

Vireo::unistring ErrorText(const Vireo::Error& e)
{
    return OrUnknown(Vireo::DBError::GetErrorString(e));
}

Vireo::unistring FileErrorText(const Vireo::Error& e)
{
    Vireo::DBFileError fe;
    // The question mark stands both for an error without file details and for details with an
    // empty text.
    return Vireo::DBFileError::Retrieve(e, fe) ? OrUnknown(fe.text) : kUnknownText;
}

Vireo::unistring ConflictNames(const Vireo::Error& e)
{
    // Joins the names held in the lock error, so that A and B become "A, B". Without lock details
    // or names the result is a question mark.
    Vireo::DBLockError le;
    if (!Vireo::DBLockError::Retrieve(e, le) || le.names.empty())
        return kUnknownText;
    Vireo::unistring out;
    for (size_t i = 0; i < le.names.size(); ++i) {
        if (i)
            out += Vireo::unistring::FromUTF8(", ");
        out += le.names[i];
    }
    return out;
}

Vireo::unistring FieldName(const Vireo::Error& e)
{
    Vireo::DBFieldError fe;
    return Vireo::DBFieldError::Retrieve(e, fe) ? OrUnknown(fe.name) : kUnknownText;
}

Vireo::ScriptRuntimeBase* Runtime()
{
    return gpScriptRuntime;
}

int16_t CurrentStepID()
{
    // Step 0 stands for no runtime, so StepName can be used outside scripts.
    return Runtime() ? Runtime()->GetCurrentStepID() : 0;
}

Vireo::unistring StepName()
{
    return OrUnknown(Vireo::ScriptStep::GetName(CurrentStepID(), 1));
}

short Request(short templateID, short kind)
{
    return sAlert.RequestAlert(templateID, kind);
}

// Fields with a text limit report an edit past it as error 3951.
[[maybe_unused]] const bool kOverLimitAlertInstalled = [] {
    NSLimitTextFormatter::SetOverLimitAlert([](int64_t limit) {
        // The limit is 64 bits wide but the handler takes an int, so larger limits are cut to
        // INT32_MAX instead of wrapping.
        TNError::HandleTextLengthError(TNError(int16_t(3951)), int(std::min<int64_t>(limit, INT32_MAX)));
    });
    return true;
}();

}

void TNError::ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2, const Vireo::unistring& p3,
    const Vireo::unistring& p4)
{
    sAlert.ParamText(p1, p2, p3, p4);
}

void TNError::HandleError(const TNError& error)
{
    // The session passes an error it was shown on to the engine; until the
    // shell's session does so itself, show it here.
    DisplayAlert(error);
}

void TNError::PrepareParamText(int16_t list, int16_t index)
{
    // Reads the four parameters set earlier, for instance by ErrorParamText, and then replaces
    // them: the finished message becomes the first and the rest are emptied. The parameters are
    // thus used up, and a second call would take the message itself as its first parameter.
    Vireo::unistring msg = Vireo::DBResource::SetParamText(list, index, 1, sAlert.GetParam(0), sAlert.GetParam(1),
        sAlert.GetParam(2), sAlert.GetParam(3));
    sAlert.ParamText(msg, {}, {}, {});
}

void TNError::PrepareParamText(int16_t list, int16_t index, const Vireo::unistring& extra)
{
    // The extra text is filled in first and the parameters still held by sAlert after it.
    // Leftovers from an earlier alert can therefore reach the message unless they are cleared.
    Vireo::unistring msg = Vireo::DBResource::SetParamText(Vireo::DBResource::GetResourceString(list, index), extra, 0);
    Vireo::Unicode::ParamText(msg, sAlert.GetParam(0), sAlert.GetParam(1), sAlert.GetParam(2), sAlert.GetParam(3));
    sAlert.ParamText(msg, {}, {}, {});
}

void TNError::PrepareParamText(int16_t list, int16_t index, const Vireo::Error& counts)
{
    Vireo::ErrorCount c;
    Vireo::unistring a, b;
    // If the error carries no counts, both texts stay empty and the string is shown without
    // numbers.
    if (Vireo::ErrorCount::Retrieve(counts, c)) {
        a = Number(c.first);
        b = Number(c.second);
    }
    sAlert.ParamText(Vireo::DBResource::SetParamText(list, index, 1, a, b), {}, {}, {});
}

bool TNError::DisplayAlert(const TNError& error)
{
    const int16_t code = error.Code();
    if (code == 0)
        return true;
    // A script that suppresses error dialogs silences the alert, except for codes the runtime says
    // may never be suppressed.
    if (Runtime() && Runtime()->IsScript() && Runtime()->SuppressesErrorDialogs()
        && !Runtime()->NeverSuppressError(Vireo::Error(code)))
        return true;
    if (IsSilent(code))
        return true;
    // The table goes before the switch, so a code that has a row here does not reach its case
    // below.
    if (const AlertRow* row = FindDisplayRow(code)) {
        PrepareParamText(row->list, row->index);
        Request(row->templateID, row->kind);
        return true;
    }

    auto plainAlert = [](int16_t list, int16_t index, short tpl, short kind = 0) {
        PrepareParamText(list, index);
        return Request(tpl, kind);
    };
    auto withAlert = [](int16_t list, int16_t index, const Vireo::unistring& extra, short tpl, short kind = 0) {
        PrepareParamText(list, index, extra);
        return Request(tpl, kind);
    };
    Vireo::DBLockError lock;
    // Read once for the lock cases below. lock holds details only if lockRead is true, which is
    // why they test it before its flag or count.
    bool lockRead = Vireo::DBLockError::Retrieve(error, lock);

    switch (code) {
    case 6:
        if (error.TextIndex())
            plainAlert(329, 570, 10001);
        else
            plainAlert(329, 569, 10000);
        break;
    case 719:
        Request(10001, 0);
        break;
    case 9: case 200: case 206: case 207: case 714: case 3551:
        plainAlert(129, 1196, 10000);
        break;
    case 100:
        // With a text index the file name comes from the error, or from a general string if it is
        // empty. Without one, the name must already be in the first parameter; if that is empty
        // too, no alert is shown.
        if (error.TextIndex()) {
            Vireo::unistring name = Vireo::DBError::GetFileName(error);
            if (name.empty())
                name = Vireo::DBResource::GetResourceString(329, 373);
            withAlert(329, 15, name, 10000);
        } else if (!sAlert.GetParam(0).empty()) {
            plainAlert(329, 15, 10000);
        }
        break;
    case 204:
        plainAlert(129, 1197, 10000);
        break;
    case 205:
        plainAlert(129, 1201, 10000, 2);
        break;
    case 208: {
        Vireo::DBMinPassLengthError mp;
        withAlert(129, 1186, Vireo::DBMinPassLengthError::Retrieve(error, mp) ? Number(mp.length) : kUnknownText, 10000);
        break;
    }
    case 210: case 213:
        // The change-password dialog words a refused password its own way.
        plainAlert(329, PasswordDialogState::LastOperation() == 1 ? 568 : 637, 10000);
        break;
    case 301:
        // The flag is tested first, as it selects a message without names. Lock details without
        // the flag lead to the list of names, and an error without details to a general message.
        if (lockRead && lock.flag)
            plainAlert(329, 7, 10000);
        else if (lockRead)
            withAlert(329, 2, ConflictNames(error), 8309);
        else
            plainAlert(329, 8, 10000);
        break;
    case 302:
        withAlert(129, 989, ConflictNames(error), 10000);
        break;
    case 303:
        withAlert(329, 3, ConflictNames(error), lockRead && lock.count != 0 ? 8309 : 10001);
        break;
    case 304:
        if (lockRead && lock.flag)
            plainAlert(329, 556, 10000);
        else
            withAlert(329, 0, ConflictNames(error), 8309);
        break;
    case 308:
        withAlert(329, 14, ConflictNames(error), 8309);
        break;
    case 402:
        withAlert(129, 986, FieldName(error), 10000);
        break;
    case 409:
        plainAlert(129, 1200, 10000, 1);
        break;
    case 410:
        plainAlert(129, 1199, 10000, 1);
        break;
    case 412:
        withAlert(329, 61, FileName(error), 10001);
        break;
    // These codes are left without an alert on purpose of the switch: without the case they would
    // fall to the default and be shown as a bare number.
    case 504: case 505: case 507: case 509:
        break;
    case 510:
        withAlert(129, 981, FieldName(error), 10000);
        break;
    case 706: withAlert(329, 1292, FileName(error), 10000); break;
    case 707: withAlert(329, 1291, FileName(error), 10000); break;
    case 708: withAlert(329, 1290, FileName(error), 10000); break;
    case 2006: withAlert(329, 1293, FileName(error), 10000); break;
    case 800: {
        Vireo::DBFileError fe;
        // Nothing is shown when the file details say nested is 1; an error without such details
        // does get the alert.
        if (!(Vireo::DBFileError::Retrieve(error, fe) && fe.nested == 1))
            withAlert(329, 30, FileName(error), 10000);
        break;
    }
    case 801: withAlert(329, 27, FileName(error), 10001); break;
    case 805: withAlert(329, 26, FileName(error), 10001); break;
    case 802: case 20404: case 20405:
        sAlert.ParamText(Vireo::DBError::GetFileOpenErrorMessage(error), {}, {}, {});
        Request(10000, 0);
        break;
    case 803: withAlert(329, 24, FileName(error), 10002); break;
    case 806:
        // The parameters must be set before plainAlert, which merges them into the string through
        // PrepareParamText.
        ErrorParamText(FileName(error), FileErrorText(error), FileErrorText(error));
        plainAlert(329, 60, 10000);
        break;
    case 807:
        if (error.TextIndex())
            withAlert(329, 29, FileName(error), 10000);
        else
            plainAlert(329, 29, 10000);
        break;
    case 811: withAlert(329, 25, FileName(error), 10000); break;
    case 816:
        ErrorParamText(FileName(error));
        plainAlert(329, 843, 10000);
        break;
    case 825:
        ErrorParamText(FileName(error), FileErrorText(error));
        plainAlert(329, 36, 10000);
        break;
    case 827:
        ErrorParamText(FileName(error), FileErrorText(error));
        plainAlert(129, 988, 10000);
        break;
    case 1408: {
        Vireo::unistring text = ErrorText(error);
        // A text of 150 characters or more is shown with template 10002 instead of 10000.
        withAlert(129, 1191, text, text.size() < 150 ? 10000 : 10002);
        break;
    }
    case 1550: withAlert(129, 982, FileName(error), 10000); break;
    case 1551: withAlert(129, 983, FileName(error), 10000); break;
    case 2020: plainAlert(129, 1202, 10000, 1); break;
    case 2036: case 2038:
        // The cast selects the overload that takes two counts from the error rather than an extra
        // text.
        PrepareParamText(129, 974, static_cast<const Vireo::Error&>(error));
        Request(10002, 1);
        break;
    case 2037:
        PrepareParamText(329, 59, static_cast<const Vireo::Error&>(error));
        Request(10001, 1);
        break;
    case 3401:
        PrepareParamText(329, 57, static_cast<const Vireo::Error&>(error));
        Request(10001, 1);
        break;
    case 4200:
        Request(10001, 1);
        break;
    case 2045:
        withAlert(129, 1190, StepName(), 10000);
        break;
    case 3313: case 3314: case 3315:
        // The three codes have neighbouring strings: 3313 uses 557, 3314 uses 558 and 3315 uses
        // 559. Without the flag they share one message that lists the names.
        if (lockRead && lock.flag)
            plainAlert(329, int16_t(557 + (code - 3313)), 10000);
        else
            withAlert(329, 1, ConflictNames(error), 8309);
        break;
    case 3437:
        ErrorParamText(FileName(error));
        plainAlert(329, 39, 10000);
        break;
    case 3438:
        ErrorParamText(FileName(error), FileErrorText(error));
        plainAlert(329, 38, 10000);
        break;
    case 4000: plainAlert(329, 643, 10000); break;
    case 4550: Request(10000, 0); break;
    case 4700: case 4701: case 4702:
        // Codes 4700 to 4702 map to strings 698 to 700, so 4701 uses 699.
        withAlert(129, int16_t(698 + (code - 4700)), ErrorText(error), 10000);
        break;
    case 4707: withAlert(329, 639, kUnknownText, 10000); break;
    case 8003: withAlert(329, 4, ConflictNames(error), 8309); break;
    case 8203: withAlert(329, 425, FieldName(error), 10000); break;
    case 8208: withAlert(329, 404, ErrorText(error), 2512); break;
    case 8212:
        if (error.TextIndex()) {
            Vireo::unistring text = Vireo::DBError::GetErrorString(error);
            if (text.empty())
                text = Vireo::DBResource::GetResourceString(329, 373);
            withAlert(329, 456, text, 10000);
        } else {
            Request(10000, 0);
        }
        break;
    case 20604:
        withAlert(329, 55, ErrorText(error), 10002);
        break;
    default:
        // Parameters left from earlier would be merged into the message by withAlert, so they are
        // emptied before the code is put in as a number.
        sAlert.ParamText({}, {}, {}, {});
        withAlert(129, 965, Number(code), 10000);
        break;
    }
    // Asks for the program to end only after the alert has been requested, so that the user can
    // read the reason first.
    if (code == 20604)
        gNeedToExit = true;
    return true;
}

// Returns the chosen button, where 1 means go ahead and 2 means cancel. No error, or a code
// without a row in the table, counts as consent.
short TNError::ConfirmAlert(const TNError& error, Consent consent)
{
    const int16_t code = error.Code();
    if (code == 0)
        return 1;
    // Holding the Option key skips the question for codes 3201 to 3301 and for 8200.
    if (((code >= 3201 && code <= 3301) || code == 8200) && XKeyState(kOptionKey))
        return 1;
    const ConfirmRow* row = FindConfirmRow(code);
    if (!row)
        return 1;
    short result = 0;
    if (gSuppressAlerts && !consent) {
        // Nobody can answer: the operation does not go ahead unasked.
        sAlert.Clear();
        result = 2;
    } else {
        switch (row->preparation) {
        case ConfirmRow::kPlain:
            PrepareParamText(row->list, row->index);
            break;
        case ConfirmRow::kFileNameParam:
            // The name is set first because PrepareParamText reads the parameters; in the other
            // order the message would be overwritten by the bare name.
            ErrorParamText(FileName(error));
            PrepareParamText(row->list, row->index);
            break;
        case ConfirmRow::kFileAndFileText:
            ErrorParamText(FileName(error), FileErrorText(error));
            PrepareParamText(row->list, row->index);
            break;
        case ConfirmRow::kWithErrorText:
            PrepareParamText(row->list, row->index, ErrorText(error));
            break;
        case ConfirmRow::kNoPreparation:
            break;
        case ConfirmRow::kNoPreparationResetLastError:
            // The script's last error is cleared before the question; a cancel sets it again
            // below.
            if (Runtime())
                Runtime()->SetLastError(Vireo::Error(0));
            break;
        case ConfirmRow::kCountIndexed: {
            Vireo::ErrorCount c;
            // The first count is the index of the string and the second the number filled into it:
            // counts of 40 and 3 show string 40 with a 3. Without counts no text is prepared.
            if (Vireo::ErrorCount::Retrieve(error, c))
                PrepareParamText(329, int16_t(c.first), Number(c.second));
            break;
        }
        }
        if (row->focusSecond)
            sAlert.DoSetFocus(1, 2);
        if (row->explanation)
            sAlert.m_explanation = Vireo::DBResource::GetResourceString(329, row->explanation);
        // While alerts are suppressed a consenting caller goes ahead.
        result = gSuppressAlerts ? (sAlert.Clear(), short(1)) : Request(row->templateID, row->kind);
    }
    // A cancel is recorded for the running script, so that it can tell a refused operation from a
    // finished one. Codes above 3399 are left out.
    if (code <= 3399 && result == 2 && Runtime())
        Runtime()->SetLastError(Vireo::Error(Vireo::DBErr::kCancelled));
    return result;
}

// Folds the system's many codes into a few of the program's own, so -43 and -120 both give 100. A
// code not listed gives 802.
TNError TNError::OSErrorToTNError(short os)
{
    switch (os) {
    case 0:
        return TNError(int16_t(0));
    case 20402:
        return TNError(int16_t(300));
    case 20404: case 20405: case -34:
        return TNError(int16_t(800));
    case -5010: case -5000: case -61: case -46: case -45: case -44:
        return TNError(int16_t(4003));
    case -1073: case -1072: case -1070: case -1069: case -54: case -49:
        return TNError(int16_t(803));
    case -121: case -42: case -41:
        return TNError(int16_t(814));
    case -120: case -43: case -37: case -35:
        return TNError(int16_t(100));
    default:
        return TNError(int16_t(802));
    }
}

void TNError::CheckError(const TNError& error)
{
    const int stepID = CurrentStepID();
    Vireo::ScriptRuntimeBase* rt = Runtime();
    // The question makes sense only for a running script that IsUserAbort holds for and that does
    // not suppress error dialogs.
    if (!rt || !rt->IsScript() || !rt->IsUserAbort() || rt->SuppressesErrorDialogs())
        return;
    int16_t index = 0;
    switch (error.Code()) {
    case 1:
        index = 73;
        break;
    case 202:
        // Error 202 leads to the question only in step 155, taken with either sign.
        if (stepID != 155 && stepID != -155)
            return;
        index = 73;
        break;
    case 600: case 2015:
        index = 74;
        break;
    default:
        return;
    }
    PrepareParamText(329, index, StepName());
    // An answer other than 1 ends the script, which includes closing the alert in a way that
    // returns another value.
    if (Request(2514, 0) != 1)
        rt->AbortScript();
}

// Changes the error in place according to the answer: 2 turns it into error 1, and 1 into error
// 16. Another answer, another code or suppressed alerts leave it as it was.
void TNError::HandleQueryResult(TNError& error)
{
    switch (error.Code()) {
    case 400: case 401: case 500: case 501: case 502: case 508:
        break;
    default:
        return;
    }
    if (gSuppressAlerts)
        return;
    CFindAlertDialog dlg(error);
    long result = dlg.DoModal();
    if (result == 2)
        error = TNError(int16_t(1));
    else if (result == 1)
        error = TNError(int16_t(16));
}

namespace {

struct DefinitionRow {
    int16_t code;
    int16_t list;
    int16_t index;
    int16_t templateID;
};

// Searched from the start with find_if, so the order of rows is free, but of two rows with the
// same code only the first would be used.
const DefinitionRow kDefinitionRows[] = {
    { 2, 129, 980, 2512 }, { 7, 129, 980, 2512 }, { 11, 129, 113, 2512 }, { 12, 329, 410, 2512 },
    { 13, 329, 399, 2512 }, { 19, 329, 412, 2512 }, { 102, 329, 406, 2512 }, { 103, 329, 413, 2512 },
    { 106, 329, 407, 2512 }, { 107, 329, 411, 2512 },
    { 1200, 329, 430, 2512 }, { 1201, 329, 431, 2512 }, { 1202, 329, 432, 2512 }, { 1203, 329, 433, 2512 },
    { 1204, 329, 434, 2512 }, { 1205, 329, 435, 2512 }, { 1206, 329, 436, 2512 }, { 1207, 329, 437, 2512 },
    { 1208, 329, 438, 2512 }, { 1209, 329, 439, 2512 },
    { 1211, 329, 441, 2512 }, { 1212, 329, 442, 2512 }, { 1213, 329, 453, 2512 }, { 1214, 329, 443, 2512 },
    { 1215, 329, 444, 2512 }, { 1216, 329, 445, 2512 }, { 1217, 329, 447, 2512 }, { 1218, 329, 450, 2512 },
    { 1219, 329, 446, 2512 }, { 1222, 329, 452, 2512 }, { 1224, 329, 454, 2512 }, { 1225, 329, 678, 2512 },
    { 3050, 329, 399, 2512 }, { 3051, 329, 408, 2512 }, { 3052, 329, 402, 6002 }, { 3053, 129, 113, 2512 },
    { 3054, 329, 410, 2512 }, { 3056, 329, 403, 2512 }, { 3058, 329, 405, 2512 }, { 3156, 329, 423, 2512 },
    { 3200, 329, 416, 6002 }, { 3203, 329, 414, 6002 }, { 3204, 329, 415, 6002 }, { 3205, 329, 417, 6002 },
    { 3206, 329, 418, 6002 }, { 3207, 329, 422, 6002 }, { 3208, 329, 409, 6005 }, { 3209, 329, 426, 6002 },
    { 3210, 329, 425, 6002 }, { 3211, 329, 427, 6002 }, { 3212, 329, 428, 6006 }, { 3214, 329, 400, 6002 },
    { 4703, 329, 2213, 2512 }, { 8200, 129, 112, 6004 }, { 8207, 329, 424, 2512 },
};

}

// Shows the message for a field definition error and rewrites the error with the answer: 1 if the
// user cancelled, otherwise 0. A code without a row is left unchanged, so the caller still has to
// deal with it.
void TNError::HandleFieldDefinitionError(TNError& error, const Vireo::unistring& first, Vireo::unistring second,
    bool noSkip)
{
    const int16_t code = error.Code();
    if (code == 0)
        return;
    auto row = std::find_if(std::begin(kDefinitionRows), std::end(kDefinitionRows),
        [code](const DefinitionRow& r) { return r.code == code; });
    if (row == std::end(kDefinitionRows))
        return;
    // This code brings its own second text, which replaces the one passed in.
    if (code == 3212)
        second = Vireo::DBResource::GetResourceString(329, 429);
    // Option skips the alert and clears the error for the same codes as in ConfirmAlert, unless
    // the caller forbids it with noSkip.
    if ((code == 8200 || (code >= 3201 && code <= 3301)) && !noSkip && XKeyState(kOptionKey)) {
        error = TNError(int16_t(0));
        return;
    }
    Vireo::unistring msg = Vireo::DBResource::GetResourceString(row->list, row->index);
    // The first slot stays empty, so first fills the second parameter of the string and second the
    // third.
    Vireo::Unicode::ParamText(msg, {}, first, second, {});
    sAlert.ParamText(msg, second, {}, {});
    short result = Request(row->templateID, 2);
    error = TNError(int16_t(result == 2 ? 1 : 0));
}

void TNError::HandleTextLengthError(const TNError& error, int maximum)
{
    // The limit has to be in the first parameter before HandleError runs, because the message is
    // put together there.
    sAlert.ParamText(Number(maximum), {}, {}, {});
    HandleError(error);
}

// Returns 1 only if the user accepts the certificate; an error of another kind gives 2 without a
// dialog. alwaysTrust is written only on acceptance, so callers should set it beforehand.
short TNError::ShowCertificateAlert(const Vireo::Error& error, const Vireo::unistring& host,
    const Vireo::Certificate& certificate, bool& alwaysTrust)
{
    if (error.Code() == 0 || !Vireo::DBError::IsCertificateError(error))
        return 2;
    CCertificateAlertDialog dlg(CCertificateAlertDialog::kTemplate);
    dlg.ParamText(host, {}, {}, {});
    dlg.SetCertificate(certificate);
    dlg.SetHost(host);
    // Raised just for the time of the modal dialog and lowered before the result is looked at, so
    // that the early return cannot leave it set.
    gSuppressDialogUpdateForModalDialogOnMac = true;
    long result = dlg.DoModal();
    gSuppressDialogUpdateForModalDialogOnMac = false;
    if (result != 1)
        return 2;
    alwaysTrust = dlg.GetCheckState();
    return 1;
}
