#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"
#include "Trellis/ReplaceSettings.h"

class CMacDataExchange;
class TNDocWindow;
class XMenu;
namespace Vireo {
class DBField;
}

// How Replace Field Contents fills one field in every record found: with
// the field's current contents, serial numbers or a calculation's result.
// It edits the settings only when the user confirms: the calculation
// dialog works on a copy, written back with the rest on OK. As a script
// step's options (scriptStep) it also chooses whether serial numbers come
// from the field's entry options, and shows no record count or layout.
class CSpecifyReplaceAllDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 2500;
    enum : int { kQuestionText = 100, kCurrentRadio = 101, kSerialRadio = 102, kCalcRadio = 103, kInitialEdit = 104,
        kIncrementEdit = 105, kInitialLabel = 106, kUpdateCheck = 107, kSpecifyButton = 108, kIncrementLabel = 109,
        kEntryOptionsPopup = 110 };
    static constexpr long kMaxText = 255;
    static constexpr int32_t kMaxIncrement = 0x7FFF;
    // Cut to so many graphemes in the texts.
    static constexpr size_t kContentsShown = 30, kNameShown = 55;

    static constexpr short kReplaceOptionsMenu = 1500;

    CSpecifyReplaceAllDlog(TNDocWindow& window, Vireo::ReplaceSettings& settings, const Vireo::DBField& field,
        Vireo::unistring currentContents, bool scriptStep = false);
    ~CSpecifyReplaceAllDlog() override;

    void DoDataExchange(CMacDataExchange* exchange) override;
    void OnRadioButtonClick(uint32_t id);
    void OnSpecifyCalculationButton();
    // The entry-options pop-up of a script step's options.
    void OnPopupMenu();
    bool IsWPF() const override { return false; }

    int32_t GetReplaceKind() const { return m_kind; }
    // The text shown for the current contents and the field's name.
    static Vireo::unistring ShortenContents(const Vireo::unistring& text);
    static Vireo::unistring ShortenName(const Vireo::unistring& name);

private:
    void SetupDlog();
    void SetItems();
    void AbleItems();
    void ReadItemControls();
    void ReadItems();
    void ParamTextForReplaceDlog();
    bool SerialOn() const;
    // Runs the calculation dialog on the settings' formula.
    void DoSpecifyCalculation();

    TNDocWindow& m_window;
    Vireo::ReplaceSettings& m_settings;
    Vireo::ReplaceSettings m_edited;
    const Vireo::DBField& m_field;
    Vireo::unistring m_contents;
    int32_t m_kind = Vireo::ReplaceSettings::kCurrentContents;
    Vireo::ReplaceSerialNumType m_serial;
    bool m_fieldHasSerial = false;
    int32_t m_increment = 1;
    Vireo::unistring m_initial;
    // The values typed while the entry options are shown.
    int32_t m_customIncrement = 1;
    Vireo::unistring m_customInitial;
    bool m_scriptStep = false;
    XMenu* m_optionsMenu = nullptr;
    bool m_useEntryOptions = true;
    bool m_updateEntryOptions = false;
    bool m_serialChosen = false;
    int16_t m_fieldKind = 0;
};
