/*
 * Lets the user choose what replaces a field's contents: the current value, serial numbers or a
 * calculation. It serves both an interactive replace and a script step, and m_scriptStep selects
 * the texts, the default button and the popup. The members mirror the controls: handlers call
 * ReadItemControls first and AbleItems after it, because enabling depends on what was just read.
 * Choices collect in m_edited and reach the settings only through ReadItems.
 */
#include "browse/CSpecifyReplaceAllDlog.h"

#include "calc/FromLayoutCalcModel.h"
#include "calc/LaunchCalcDialog.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "dialogs/CTNPopupCtl.h"
#include "framework/CMacEdit.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Plinth/TextBuffer.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <string>

namespace {

constexpr int16_t kOKTitle = 2387, kUnnamedField = 373, kStepOKTitle = 559, kStepContents = 889;

// The first count grapheme clusters of the text.
Vireo::unistring Graphemes(const Vireo::unistring& text, size_t count)
{
    // Cuts between grapheme clusters, so a letter is not parted from its combining accent. Text
    // shorter than count comes back whole.
    Vireo::TextBuffer buffer(text);
    uint32_t end = 0;
    for (size_t i = 0; i < count && end < buffer.Length(); ++i)
        end = buffer.NextGrapheme(end);
    return text.substr(0, end);
}

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyReplaceAllDlog, CTNDialog)
    MAC_ON_COMMAND_RANGE(CSpecifyReplaceAllDlog::kCurrentRadio, CSpecifyReplaceAllDlog::kCalcRadio, OnRadioButtonClick)
    MAC_ON_COMMAND(CSpecifyReplaceAllDlog::kSpecifyButton, OnSpecifyCalculationButton)
    MAC_ON_CONTROL(1, CSpecifyReplaceAllDlog::kEntryOptionsPopup, OnPopupMenu)
MAC_END_MESSAGE_MAP()

CSpecifyReplaceAllDlog::CSpecifyReplaceAllDlog(TNDocWindow& window, Vireo::ReplaceSettings& settings,
    const Vireo::DBField& field, Vireo::unistring currentContents, bool scriptStep)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_settings(settings)
    , m_edited(settings)
    , m_field(field)
    , m_contents(std::move(currentContents))
    , m_scriptStep(scriptStep)
{
    if (m_scriptStep)
        AddCtlDynamic(kEntryOptionsPopup, MAC_RUNTIME_CLASS(CTNPopupCtl));
}

CSpecifyReplaceAllDlog::~CSpecifyReplaceAllDlog()
{
    if (m_optionsMenu)
        m_optionsMenu->Destroy();
}

Vireo::unistring CSpecifyReplaceAllDlog::ShortenContents(const Vireo::unistring& text)
{
    const size_t cr = text.find(u'\r');
    // Keeps the carriage return itself: for ab, a return and cd, cr is 2 and three clusters
    // remain. Without an early return the limit is kContentsShown.
    return Graphemes(text, cr != Vireo::unistring::npos && cr < kContentsShown ? cr + 1 : kContentsShown);
}

Vireo::unistring CSpecifyReplaceAllDlog::ShortenName(const Vireo::unistring& name) { return Graphemes(name, kNameShown); }

void CSpecifyReplaceAllDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (!exchange)
        return;
    if (exchange->m_bSaveAndValidate) {
        ReadItems();
        return;
    }
    // The order matters: SetupDlog loads the members that SetItems shows, and AbleItems reads the
    // radio button that SetItems selected.
    SetupDlog();
    SetItems();
    AbleItems();
}

void CSpecifyReplaceAllDlog::ParamTextForReplaceDlog()
{
    Vireo::unistring count;
    if (!m_scriptStep) {
        const Vireo::TNRowSet* rows = m_window.GetRowSet().get();
        // The count carries its own trailing space, as in 12 followed by a space, so a script step
        // can leave it empty without a gap in the question.
        count = Vireo::unistring::FromUTF8(std::to_string(rows ? rows->GetRowCount() : 0) + " ");
    }
    Vireo::unistring name;
    m_field.GetName(name);
    if (name.empty())
        name = XGetResString(329, kUnnamedField);
    SetCtlParamText(kQuestionText, ShortenName(name), {}, count);
    SetCtlParamText(kCurrentRadio, {}, m_scriptStep ? XGetResString(329, kStepContents) : ShortenContents(m_contents));
}

void CSpecifyReplaceAllDlog::SetupDlog()
{
    ParamTextForReplaceDlog();
    Vireo::DBFieldDefinition def;
    m_field.GetFieldDefinition(def);
    m_fieldKind = def.kind;
    // Fetched before the branches below, which take the increment and next value from it.
    m_fieldHasSerial = m_window.GetDataEntryModel().FetchSerialNumData(m_field.GetKey().GetSerialKeyValue(), m_serial);
    if (m_settings.kind != Vireo::ReplaceSettings::kNotChosen) {
        m_kind = m_settings.kind;
        m_useEntryOptions = m_settings.useEntryOptions;
        m_updateEntryOptions = m_settings.updateEntryOptions;
        // With entry options in use the field's present serial data wins over the numbers stored
        // in the settings.
        m_increment = m_useEntryOptions ? m_serial.increment : m_settings.increment;
        m_initial = m_useEntryOptions ? m_serial.nextValue : m_settings.initialValue;
    } else {
        m_kind = Vireo::ReplaceSettings::kCurrentContents;
        m_updateEntryOptions = m_fieldHasSerial;
        m_useEntryOptions = true;
        m_increment = m_serial.increment;
        m_initial = m_serial.nextValue;
    }
    // Once serial numbers have been picked this stays set: ReadItemControls turns it on and does
    // not turn it off when another button is chosen.
    m_serialChosen = m_kind == Vireo::ReplaceSettings::kSerialNumbers;
}

void CSpecifyReplaceAllDlog::SetItems()
{
    int offset = 0;
    // Serial numbers on a field that cannot take them fall back to the first button.
    if (m_kind == Vireo::ReplaceSettings::kSerialNumbers)
        offset = m_serial.possible ? 1 : 0;
    else if (m_kind == Vireo::ReplaceSettings::kCalculation)
        offset = 2;
    if (m_scriptStep) {
        if (!m_optionsMenu)
            m_optionsMenu = XMenu::Create(kReplaceOptionsMenu);
        // Item 1 takes the entry options and item 2 custom values; ReadItemControls reads the
        // choice back by the same numbers.
        DLOG_InstallPopUp(kEntryOptionsPopup, kReplaceOptionsMenu, m_useEntryOptions ? 1 : 2, m_optionsMenu, 0, 0, 1, 0);
        DLOG_SetDefaultButtons(1, 2);
        SetCtlText(1, XGetResString(129, kStepOKTitle));
    } else {
        ShowCtl(kEntryOptionsPopup, 0, 0);
        // Return cancels: replacing every record is never the default.
        DLOG_SetDefaultButtons(2, 2);
        SetCtlText(1, XGetResString(329, kOKTitle));
    }
    SetCtlRadioGroup(kCurrentRadio, offset);
    DLOG_InstallWholeEdit(kIncrementEdit, m_increment, 1, kMaxIncrement, kMaxText);
    const Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    const bool stepRunning = runtime && runtime->IsScriptRunning();
    // With no script running and a field kind other than 0, the box simply follows whether the
    // field has a serial number. Otherwise the stored choice must ask for the update too.
    SetCtlCheck(kUpdateCheck, (!stepRunning && m_fieldKind != 0) ? m_fieldHasSerial : m_fieldHasSerial && m_updateEntryOptions);
    SetCtlEnable(kUpdateCheck, m_fieldHasSerial);
    SetEditTextLimit(kInitialEdit, kMaxText);
    SetCtlText(kInitialEdit, m_initial);
    // Starting values for the custom pair that OnPopupMenu puts aside and brings back.
    m_customInitial = m_initial;
    m_customIncrement = m_increment;
}

// The radio button alone is not enough; the field must also be able to take serial numbers.
bool CSpecifyReplaceAllDlog::SerialOn() const { return GetCtlRadioGroup(kCurrentRadio) == 1 && m_serial.possible; }

void CSpecifyReplaceAllDlog::AbleItems()
{
    // Field kinds from kCalculation upward lose the current-contents and calculation choices and
    // keep serial numbers at most.
    const bool ordinary = m_fieldKind < Vireo::DBFieldDefinition::kCalculation;
    SetCtlEnable(kCurrentRadio, ordinary);
    SetCtlEnable(kCalcRadio, ordinary);
    SetCtlEnable(kSpecifyButton, ordinary);
    SetCtlEnable(kSerialRadio, m_serial.possible);
    const bool serial = SerialOn();
    SetCtlEnable(kUpdateCheck, m_fieldKind == 0 ? serial : m_serialChosen && m_fieldHasSerial && serial);
    bool editsOn = serial;
    if (m_scriptStep) {
        SetCtlEnable(kEntryOptionsPopup, serial);
        // In a script step the numbers can be typed only for custom values, as the entry options
        // supply them otherwise.
        editsOn = serial && !m_useEntryOptions;
    }
    for (int id : { kIncrementEdit, kInitialLabel, kIncrementLabel, kInitialEdit })
        SetCtlEnable(id, editsOn);
    // The focus moves to the initial value only when it can be edited.
    if (!editsOn)
        return;
    SetCtlFocus(kInitialEdit);
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kInitialEdit)))
        edit->SetSel(0, kMaxIncrement);
}

void CSpecifyReplaceAllDlog::ReadItemControls()
{
    switch (GetCtlRadioGroup(kCurrentRadio)) {
    case 2: m_kind = Vireo::ReplaceSettings::kCalculation; break;
    case 1:
        m_kind = Vireo::ReplaceSettings::kSerialNumbers;
        m_serialChosen = true;
        break;
    case 0: m_kind = Vireo::ReplaceSettings::kCurrentContents; break;
    // With no button selected m_kind keeps its last value.
    default: break;
    }
    m_updateEntryOptions = m_serialChosen && GetCtlCheck(kUpdateCheck);
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kIncrementEdit)))
        m_increment = edit->GetValue();
    GetCtlText(kInitialEdit, m_initial);
    // Holds the limit even for text that did not come through the edit's own limit.
    if (m_initial.size() > size_t(kMaxText))
        m_initial = m_initial.substr(0, size_t(kMaxText));
    if (m_scriptStep)
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kEntryOptionsPopup)))
            m_useEntryOptions = popup->GetMenuSelection() == 1;
}

void CSpecifyReplaceAllDlog::ReadItems()
{
    ReadItemControls();
    m_edited.kind = m_kind;
    m_edited.updateEntryOptions = m_updateEntryOptions;
    // Interactive replaces take the values shown, which start as the entry options'.
    m_edited.useEntryOptions = m_scriptStep && m_useEntryOptions;
    m_edited.initialValue = m_initial;
    m_edited.increment = m_increment;
    // The one place where the settings are written, so leaving the dialog without a save keeps
    // them as they were.
    m_settings = m_edited;
}

void CSpecifyReplaceAllDlog::OnRadioButtonClick(uint32_t id)
{
    ReadItemControls();
    AbleItems();
    // The click opens the calculation dialog only if the button really ended up selected.
    if (id == kCalcRadio && GetCtlRadioGroup(kCurrentRadio) == 2)
        DoSpecifyCalculation();
}

void CSpecifyReplaceAllDlog::OnPopupMenu()
{
    // Reads the popup's new choice into m_useEntryOptions, while the edits still hold the values
    // from before the change.
    ReadItemControls();
    auto* increment = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kIncrementEdit));
    if (m_useEntryOptions) {
        // The typed values wait while the entry options are shown.
        m_customIncrement = increment ? increment->GetValue() : m_customIncrement;
        GetCtlText(kInitialEdit, m_customInitial);
        SetCtlText(kInitialEdit, m_serial.nextValue);
        if (increment)
            increment->SetValue(m_serial.increment);
    } else {
        SetCtlText(kInitialEdit, m_customInitial);
        if (increment)
            increment->SetValue(m_customIncrement);
    }
    // Read a second time, because the texts were replaced after the first read and m_initial and
    // m_increment must match them.
    ReadItemControls();
    AbleItems();
}

void CSpecifyReplaceAllDlog::OnSpecifyCalculationButton()
{
    // The button selects the calculation choice itself, so the user need not click the radio
    // button first.
    SetCtlRadioGroup(kCurrentRadio, 2);
    DoSpecifyCalculation();
}

void CSpecifyReplaceAllDlog::DoSpecifyCalculation()
{
    Vireo::DBFieldDefinition def;
    m_field.GetFieldDefinition(def);
    // A definition with data type 0 is treated as type 1.
    const int resultType = int(def.dataType) != 0 ? int(def.dataType) : 1;
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    // A script step passes no layout, so its context table comes from the settings alone.
    const Vireo::TNLayout* layout = m_scriptStep ? nullptr : m_window.GetLayout().get();
    // Filled from the layout only when unknown, so a context chosen earlier is kept.
    if (m_edited.contextTable == Vireo::KUnknown && layout)
        m_edited.contextTable = Vireo::HBSerialKey<5>(schema.FindTableAlias(layout->GetTableAliasKey()));
    Vireo::unistring formula = m_edited.GetCalcFormulaText();
    const uint64_t context = m_edited.contextTable == Vireo::KUnknown ? 0 : m_edited.contextTable.Value();
    FromLayoutCalcModel model(m_window.GetFileUser(), formula, resultType, context, layout, false, false, true);
    // The dialog works on a copy of the formula text; if it is not accepted, m_edited keeps its
    // old formula.
    if (LaunchCalcDialog(formula, model)) {
        m_kind = Vireo::ReplaceSettings::kCalculation;
        m_edited.SetCalcFormulaText(formula);
        m_edited.contextTable = Vireo::HBSerialKey<5>(model.GetContextTable());
        // Text, context table and formula are taken from the same session, so the three agree.
        m_edited.AdoptCalcFormula(model.GrabCalcFormula());
    }
    ReadItemControls();
    AbleItems();
}
