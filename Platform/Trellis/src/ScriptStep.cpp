/*
 * Turns a stored script step, identified by a number, into its name, its line of display text and
 * the list of options it offers. GetParameters is the centre: it picks parameter objects by step
 * id, and HasProblemInOptions builds the same list just to ask each one for a problem. Ids are
 * compared by magnitude throughout, so -89 is treated like 89. Texts come from string resources,
 * and file dialog settings are copied from the step into a filter spec.
 */
#include "Trellis/ScriptStep.h"

#include "Plinth/FileFilterSpec.h"
#include "Stratum/DBResource.h"
#include "Trellis/TNScript.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

namespace Vireo {

namespace {

// Ids that name no step.
constexpr int kFreeIDs[] = { 0, 2, 3, 15, 52, 53, 54, 58, 100, 110, 153, 173, 175, 183, 184 };
// Insert Object and Update Link.
constexpr int kObsoleteIDs[] = { 78, 96 };
// Bits 1 to 6 are set and bit 0 is clear.
constexpr uint32_t kEveryType = 0x7E;

// Labels of the options, list 129.
enum Label : int16_t {
    kConditionLabel = 580,
    kTextLabel = 581,
    kTargetFieldLabel = 582,
    kResultLabel = 583,
    kScriptResultLabel = 584,
    kSpecifyLabel = 585,
    kParameterLabel = 586,
    kGoToLabel = 587,
    // The choices of Go to Record/Request/Page: first, last, previous,
    // next, by calculation.
    kFirstRecordItem = 588,
    // The five record choices take 588 to 592, so the next label starts at 593. Adding a choice
    // would mean renumbering what follows.
    kIntervalLabel = 593,
    kToolbarsLabel = 594,
    // The choices of Show/Hide Toolbars: show, hide, toggle.
    kFirstToolbarsItem = 595,
};
// The counts must match the runs of labels above: 588 to 592 here, 595 to 597 for the toolbars.
constexpr uint16_t kRecordItems = 5;
constexpr uint16_t kToolbarsItems = 3;
// Counted from 1, as the step's option is, so this is the last of the five record choices.
// ListParameter::IsCustom compares the option with it.
constexpr uint16_t kRecordByCalculation = 5;
constexpr int16_t kLabelList = 129;
constexpr int16_t kTextResult = 1;
// Where the add-account step keeps its account name formula.
constexpr uint16_t kAccountNameSetting = 16;
// ScriptStepParameter.cpp has its own constant of this value. The two must agree, because the type
// handed out here is compared there.
constexpr int16_t kNumberResult = 2;
// Option bit of a step that names its field, and of Set Field By Name
// that names it by a formula.
constexpr uint32_t kTargetsField = 0x1;
constexpr uint32_t kTargetByName = 0x8000000;
// Text of the file steps: the paths they try, one a line.
constexpr uint16_t kPathListSetting = 43;
// The container steps keep their paths at 1.
constexpr uint16_t kContainerPathSetting = 1;
constexpr uint16_t kSQLStatementSetting = 54;
// Ids of the options that are not a comment's text.
constexpr int32_t kOptionID = 1000;

unistring Label(int16_t index)
{
    return DBResource::GetResourceString(kLabelList, index);
}

// Relies on the choices having consecutive indexes: Labels(588, 5) reads 588, 589, 590, 591 and
// 592.
std::vector<unistring> Labels(int16_t first, uint16_t count)
{
    std::vector<unistring> labels;
    for (uint16_t i = 0; i < count; ++i)
        labels.push_back(Label(int16_t(first + i)));
    return labels;
}

template <size_t N>
bool Holds(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}

unistring ScriptStep::GetName(int16_t id, uint32_t)
{
    // Widened to int first, since the magnitude of -32768 does not fit in int16_t. It becomes
    // 32768 here and the next test turns it away with an empty name.
    int step = std::abs(int(id));
    if (step == 0 || step > INT16_MAX)
        return {};
    return DBResource::GetResourceString(kNameList, int16_t(step));
}

unistring ScriptStep::GetDisplayString(const TNScriptStep& step, bool full)
{
    constexpr int kComment = 89;
    // A comment step shows its text alone, without a step name or brackets, whatever full says.
    if (std::abs(int(step.id)) == kComment)
        return unistring(u"# ") + step.GetTextData(TNScriptStep::kTarget).str();
    unistring text = GetName(step.id, 1);
    if (!full)
        return text;
    unistring options;
    // Only text, field and calculation settings are shown; other kinds leave value empty and are
    // passed over below.
    for (const auto& [number, setting] : step.settings) {
        unistring value;
        switch (setting.kind) {
        case ScriptStepSetting::kText:
            value = setting.text;
            break;
        case ScriptStepSetting::kField:
            // Gives "Table::Field", or the bare field name when no table is stored. Repetition 3
            // adds "[3]", while repetition 1 is left unsaid.
            value = setting.field.table.empty() ? setting.field.field
                                                : setting.field.table + u"::" + setting.field.field.str();
            if (setting.field.repetition > 1)
                value += unistring::FromASCII("[" + std::to_string(setting.field.repetition) + "]").str();
            break;
        case ScriptStepSetting::kCalculation:
            value = setting.calculation.formula;
            break;
        default:
            break;
        }
        // Skipping empty values before the separator is added keeps stray "; " out of the text.
        // Values a and b end up as "Name [a; b]".
        if (value.empty())
            continue;
        if (!options.empty())
            options += u"; ";
        options += value.str();
    }
    return options.empty() ? text : text + u" [" + options.str() + u"]";
}

// The parameters are given the list and the index rather than the step itself. CalcParameter also
// keeps the schema pointer for later checks, so the schema must outlive the result. A null list, a
// bad index or a step without a case gives an empty result.
ScriptStepParameters ScriptStep::GetParameters(const ScriptStepListIter& list, int16_t index, const DBSchema* schema)
{
    ScriptStepParameters out;
    const TNScriptStep* step = list ? list->Get(index) : nullptr;
    if (!step)
        return out;
    // The parameter id is 1000 plus the setting number, which keeps ids distinct within a step:
    // setting 43 becomes 1043.
    const auto calc = [&](uint16_t setting, int16_t label, int16_t importance, int16_t type) {
        out.push_back(std::make_unique<CalcParameter>(list, index, setting, kOptionID + setting, Label(label),
            importance, type, schema));
    };
    const auto dialog = [&](uint16_t setting, int16_t label, DialogParameter::DialogType type,
                            DialogParameter::Role role, uint32_t flags, int16_t result) {
        out.push_back(std::make_unique<DialogParameter>(list, index, setting, kOptionID + setting, Label(label),
            ScriptStepParameter::kRequired, type, role, flags, result));
    };
    using P = ScriptStepParameter;
    using D = DialogParameter;
    // The setting number in each case is where the step keeps that value, so changing one would
    // make the parameter read a different setting of existing steps.
    switch (std::abs(int(step->id))) {
    case 1:
        dialog(TNScriptStep::kTarget, kSpecifyLabel, D::kScriptPicker, D::kMain, 0, 0);
        calc(TNScriptStep::kValue, kParameterLabel, P::kOptional, kTextResult);
        break;
    case 68:
    case 72:
    case 125:
        calc(TNScriptStep::kValue, kConditionLabel, P::kRequired, kNumberResult);
        break;
    // The target is a field picked directly and the result a formula. Step 147 below differs in
    // that its target is itself a formula, kept at kTarget instead of kField.
    case 76:
        dialog(TNScriptStep::kField, kTargetFieldLabel, D::kFieldPicker, D::kMain, kTargetsField, 0);
        dialog(TNScriptStep::kValue, kResultLabel, D::kCalculationDialog, D::kAlternate, 0, kTextResult);
        break;
    case 147:
        dialog(TNScriptStep::kTarget, kTargetFieldLabel, D::kCalculationDialog, D::kMain, kTargetByName, kTextResult);
        dialog(TNScriptStep::kValue, kResultLabel, D::kCalculationDialog, D::kAlternate, 0, kTextResult);
        break;
    // A list choice is held in the step's option, not in a setting, so the id is the bare 1000.
    case 16:
        out.push_back(std::make_unique<ListParameter>(list, index, kOptionID, Label(kGoToLabel),
            Labels(kFirstRecordItem, kRecordItems), kRecordByCalculation));
        break;
    case 29:
        // The final 0 means that none of the three choices is a custom one.
        out.push_back(std::make_unique<ListParameter>(list, index, kOptionID, Label(kToolbarsLabel),
            Labels(kFirstToolbarsItem, kToolbarsItems), 0));
        break;
    case 148:
        dialog(TNScriptStep::kTarget, kSpecifyLabel, D::kScriptPicker, D::kMain, 0, 0);
        calc(TNScriptStep::kValue, kIntervalLabel, P::kOptional, kNumberResult);
        break;
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 95:
    case 139:
        dialog(kPathListSetting, kSpecifyLabel, D::kFilePicker, D::kMain, 0, 0);
        break;
    case 56:
    case 131:
    case 132:
    case 158:
    case 159:
        dialog(kContainerPathSetting, kSpecifyLabel, D::kFilePicker, D::kMain, 0, 0);
        break;
    case 130:
        // Execute SQL: the statement the step keeps as text.
        dialog(kSQLStatementSetting, kSpecifyLabel, D::kSQLDialog, D::kMain, 0, 0);
        break;
    case 134:
        // Add Account: the account name, password and privilege set, all in its dialog.
        dialog(kAccountNameSetting, kSpecifyLabel, D::kAddAccountDialog, D::kMain, 0, 0);
        break;
    case 89:
        out.push_back(std::make_unique<CommentParameter>(list, index, TNScriptStep::kTarget, Label(kTextLabel)));
        break;
    case 103:
        calc(TNScriptStep::kValue, kScriptResultLabel, P::kOptional, kTextResult);
        break;
    default:
        break;
    }
    return out;
}

// Each line of the filter text is a name, a tab and extensions parted by spaces. "Images", a tab
// and ".png jpg" gives the filter Images with png and jpg.
void ScriptStep::GetFileFilterSpec(const TNScriptStep& step, FileFilterSpec& spec)
{
    const std::u16string filters = step.GetTextData(TNScriptStep::kFileFilters).str();
    size_t start = 0;
    while (start < filters.size()) {
        // Either character ends a line, so a CR LF pair yields an empty line in between, which the
        // tab test below drops.
        size_t end = filters.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = filters.size();
        const std::u16string line = filters.substr(start, end - start);
        // For the last line this goes one past the size, which ends the loop.
        start = end + 1;
        const size_t tab = line.find(u'\t');
        // A line without a tab, or with nothing before it, has no usable name and is ignored.
        if (tab == std::u16string::npos || tab == 0)
            continue;
        std::vector<unistring> extensions;
        size_t at = tab + 1;
        while (at < line.size()) {
            size_t stop = line.find(u' ', at);
            if (stop == std::u16string::npos)
                stop = line.size();
            // One leading period is removed, so ".tar.gz" becomes "tar.gz". Doubled spaces and a
            // lone "." leave nothing and are not added.
            std::u16string extension = line.substr(at, stop - at);
            if (!extension.empty() && extension.front() == u'.')
                extension.erase(0, 1);
            if (!extension.empty())
                extensions.push_back(unistring(extension));
            at = stop + 1;
        }
        // A name with no extensions after its tab is still added, with an empty list.
        spec.AddFilter(unistring(line.substr(0, tab)), std::move(extensions));
    }
    // Settings outside 0 to 2 keep the panel's own.
    auto setting = [&](uint16_t number, int16_t current) {
        int64_t value = 0;
        return step.GetNumericData(number, value) && value >= 0 && value <= 2 ? int16_t(value) : current;
    };
    spec.SetStorageSetting(setting(TNScriptStep::kFileStorage, spec.GetStorageSetting()));
    spec.SetCompressSetting(setting(TNScriptStep::kFileCompression, spec.GetCompressSetting()));
    // The display setting has just two states here, so a stored 2 becomes 1.
    spec.SetDisplaySetting(setting(TNScriptStep::kFileDisplay, spec.GetDisplaySetting()) != 0 ? 1 : 0);
    const unistring title = step.GetTextData(TNScriptStep::kFileDialogTitle);
    if (!title.empty())
        spec.SetDialogTitleSolvedText(title);
}

// Stops at the first parameter that reports an error. With no step at the index there are no
// parameters, and the answer is false.
bool ScriptStep::HasProblemInOptions(const ScriptStepListIter& list, int16_t index, const DBSchema* schema)
{
    for (const auto& parameter : GetParameters(list, index, schema))
        if (parameter->GetProblem())
            return true;
    return false;
}

// 0 is refused because it is among the free ids. Obsolete ids still count as valid here and need
// the separate IsObsolete test.
bool ScriptStep::IsStepIDValid(int16_t id)
{
    const int step = std::abs(int(id));
    return step <= kLastStepID && !Holds(kFreeIDs, step);
}

bool ScriptStep::IsObsolete(int16_t id)
{
    return Holds(kObsoleteIDs, std::abs(int(id)));
}

// Overwrites options rather than adding to it: an obsolete id such as 78, or a free one, gives 0.
void ScriptStep::GetUnstoredStepOptions(int16_t id, uint32_t& options)
{
    options = IsStepIDValid(id) && !IsObsolete(id) ? kEveryType : 0;
}

}
