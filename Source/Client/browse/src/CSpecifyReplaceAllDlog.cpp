#include "browse/CSpecifyReplaceAllDlog.h"

#include "calc/FromLayoutCalcModel.h"
#include "calc/LaunchCalcDialog.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacEdit.h"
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

constexpr int16_t kOKTitle = 2387, kUnnamedField = 373;

// The first count grapheme clusters of the text.
Vireo::unistring Graphemes(const Vireo::unistring& text, size_t count)
{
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
MAC_END_MESSAGE_MAP()

CSpecifyReplaceAllDlog::CSpecifyReplaceAllDlog(TNDocWindow& window, Vireo::ReplaceSettings& settings,
    const Vireo::DBField& field, Vireo::unistring currentContents)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_settings(settings)
    , m_edited(settings)
    , m_field(field)
    , m_contents(std::move(currentContents))
{
}

Vireo::unistring CSpecifyReplaceAllDlog::ShortenContents(const Vireo::unistring& text)
{
    const size_t cr = text.find(u'\r');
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
    SetupDlog();
    SetItems();
    AbleItems();
}

void CSpecifyReplaceAllDlog::ParamTextForReplaceDlog()
{
    const Vireo::TNRowSet* rows = m_window.GetRowSet().get();
    const Vireo::unistring count = Vireo::unistring::FromUTF8(std::to_string(rows ? rows->GetRowCount() : 0) + " ");
    Vireo::unistring name;
    m_field.GetName(name);
    if (name.empty())
        name = XGetResString(329, kUnnamedField);
    SetCtlParamText(kQuestionText, ShortenName(name), {}, count);
    SetCtlParamText(kCurrentRadio, {}, ShortenContents(m_contents));
}

void CSpecifyReplaceAllDlog::SetupDlog()
{
    ParamTextForReplaceDlog();
    Vireo::DBFieldDefinition def;
    m_field.GetFieldDefinition(def);
    m_fieldKind = def.kind;
    m_fieldHasSerial = m_window.GetDataEntryModel().FetchSerialNumData(m_field.GetKey().GetSerialKeyValue(), m_serial);
    if (m_settings.kind != Vireo::ReplaceSettings::kNotChosen) {
        m_kind = m_settings.kind;
        m_useEntryOptions = m_settings.useEntryOptions;
        m_updateEntryOptions = m_settings.updateEntryOptions;
        m_increment = m_useEntryOptions ? m_serial.increment : m_settings.increment;
        m_initial = m_useEntryOptions ? m_serial.nextValue : m_settings.initialValue;
    } else {
        m_kind = Vireo::ReplaceSettings::kCurrentContents;
        m_updateEntryOptions = m_fieldHasSerial;
        m_useEntryOptions = true;
        m_increment = m_serial.increment;
        m_initial = m_serial.nextValue;
    }
    m_serialChosen = m_kind == Vireo::ReplaceSettings::kSerialNumbers;
}

void CSpecifyReplaceAllDlog::SetItems()
{
    int offset = 0;
    if (m_kind == Vireo::ReplaceSettings::kSerialNumbers)
        offset = m_serial.possible ? 1 : 0;
    else if (m_kind == Vireo::ReplaceSettings::kCalculation)
        offset = 2;
    ShowCtl(kEntryOptionsPopup, 0, 0);
    // Return cancels: replacing every record is never the default.
    DLOG_SetDefaultButtons(2, 2);
    SetCtlText(1, XGetResString(329, kOKTitle));
    SetCtlRadioGroup(kCurrentRadio, offset);
    DLOG_InstallWholeEdit(kIncrementEdit, m_increment, 1, kMaxIncrement, kMaxText);
    const Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    const bool stepRunning = runtime && runtime->IsScriptRunning();
    SetCtlCheck(kUpdateCheck, (!stepRunning && m_fieldKind != 0) ? m_fieldHasSerial : m_fieldHasSerial && m_updateEntryOptions);
    SetCtlEnable(kUpdateCheck, m_fieldHasSerial);
    SetEditTextLimit(kInitialEdit, kMaxText);
    SetCtlText(kInitialEdit, m_initial);
}

bool CSpecifyReplaceAllDlog::SerialOn() const { return GetCtlRadioGroup(kCurrentRadio) == 1 && m_serial.possible; }

void CSpecifyReplaceAllDlog::AbleItems()
{
    const bool ordinary = m_fieldKind < Vireo::DBFieldDefinition::kCalculation;
    SetCtlEnable(kCurrentRadio, ordinary);
    SetCtlEnable(kCalcRadio, ordinary);
    SetCtlEnable(kSpecifyButton, ordinary);
    SetCtlEnable(kSerialRadio, m_serial.possible);
    const bool serial = SerialOn();
    SetCtlEnable(kUpdateCheck, m_fieldKind == 0 ? serial : m_serialChosen && m_fieldHasSerial && serial);
    for (int id : { kIncrementEdit, kInitialLabel, kIncrementLabel, kInitialEdit })
        SetCtlEnable(id, serial);
    if (!serial)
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
    default: break;
    }
    m_updateEntryOptions = m_serialChosen && GetCtlCheck(kUpdateCheck);
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kIncrementEdit)))
        m_increment = edit->GetValue();
    GetCtlText(kInitialEdit, m_initial);
    if (m_initial.size() > size_t(kMaxText))
        m_initial = m_initial.substr(0, size_t(kMaxText));
}

void CSpecifyReplaceAllDlog::ReadItems()
{
    ReadItemControls();
    m_edited.kind = m_kind;
    m_edited.updateEntryOptions = m_updateEntryOptions;
    m_edited.useEntryOptions = false;
    m_edited.initialValue = m_initial;
    m_edited.increment = m_increment;
    m_settings = m_edited;
}

void CSpecifyReplaceAllDlog::OnRadioButtonClick(uint32_t id)
{
    ReadItemControls();
    AbleItems();
    if (id == kCalcRadio && GetCtlRadioGroup(kCurrentRadio) == 2)
        DoSpecifyCalculation();
}

void CSpecifyReplaceAllDlog::OnSpecifyCalculationButton()
{
    SetCtlRadioGroup(kCurrentRadio, 2);
    DoSpecifyCalculation();
}

void CSpecifyReplaceAllDlog::DoSpecifyCalculation()
{
    Vireo::DBFieldDefinition def;
    m_field.GetFieldDefinition(def);
    const int resultType = int(def.dataType) != 0 ? int(def.dataType) : 1;
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    const Vireo::TNLayout* layout = m_window.GetLayout().get();
    if (m_edited.contextTable == Vireo::KUnknown && layout)
        m_edited.contextTable = Vireo::HBSerialKey<5>(schema.FindTableAlias(layout->GetTableAliasKey()));
    Vireo::unistring formula = m_edited.GetCalcFormulaText();
    const uint64_t context = m_edited.contextTable == Vireo::KUnknown ? 0 : m_edited.contextTable.Value();
    FromLayoutCalcModel model(m_window.GetFileUser(), formula, resultType, context, layout, false, false, true);
    if (LaunchCalcDialog(formula, model)) {
        m_kind = Vireo::ReplaceSettings::kCalculation;
        m_edited.SetCalcFormulaText(formula);
        m_edited.contextTable = Vireo::HBSerialKey<5>(model.GetContextTable());
        m_edited.AdoptCalcFormula(model.GrabCalcFormula());
    }
    ReadItemControls();
    AbleItems();
}
