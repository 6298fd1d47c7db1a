#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/TNError.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Trellis/TNScript.h"

#include <cstdint>

class ScriptRuntime;

// The dialog of the Show Custom Dialog step without input fields: title,
// message and up to three buttons from the running step's settings. A
// committing button validates and writes the inputs of the larger dialogs
// (derived) into their fields and commits the record; the others revert it.
class CShowCustomDialogRuntimeBase : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 6606;
    enum : unsigned { kButton1 = 100, kButton2 = 101, kButton3 = 102, kMessage = 103, kFirstLabel = 104,
        kFirstEdit = 107 };
    // The step's settings: calculation n (0 title, 1 message, 2 to 4 the
    // inputs' labels, 5 to 7 the buttons' labels) is setting 50 + n; the
    // buttons' stored labels are 60 to 62 and the inputs' fields 63 to 65.
    // Option bits 0 to 2 make input 1 to 3 a password input, bits 3 to 5
    // make button 1 to 3 commit.
    static constexpr uint16_t kFirstCalculation = 50;
    static constexpr uint16_t kFirstButtonText = 60;
    static constexpr uint16_t kFirstInputField = 63;
    static constexpr int16_t kFirstPasswordOption = 0;
    static constexpr int16_t kFirstCommitOption = 3;
    static constexpr long kMaxInput = 30000;
    static constexpr size_t kMaxLabel = 255;

    CShowCustomDialogRuntimeBase(uint32_t templateID, ScriptRuntime& runtime);

    bool OnInitDialog() override;
    // Handled as a click on button 1; a commit that closed the dialog
    // cancels it too (2).
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    void OnButtonClick(uint32_t id);
    // True when the commit path closed the dialog.
    bool AttemptClose(unsigned id);

protected:
    virtual void SetItems();
    void SetDialogTitle();
    void SetupMessageText();
    bool SetupButton(unsigned id, int16_t textData);
    // A button's or an input's label; true when one was set.
    bool SetupLabel(unsigned id);
    // Shows input k's plain or password edit field (plainEditID is the
    // plain one) with its field's contents; the id shown, 0 without input.
    unsigned SetupEditText(unsigned plainEditID);
    void SolveCalculation(Vireo::unistring& out, int16_t calculation);
    static void ChangeCharacters(Vireo::unistring& text);
    void GetFieldData(const Vireo::ScriptFieldSpec& spec, Vireo::unistring& out);
    bool GetInputPassword(int16_t option) const;
    // Input number (0 to 2): false when the step names no field for it.
    bool GetInputFieldSpec(Vireo::ScriptFieldSpec& spec, int16_t number) const;
    bool Proceed();
    bool ValidateData(unsigned editID, const Vireo::ScriptFieldSpec& spec);
    bool ReadInput(unsigned editID, const Vireo::ScriptFieldSpec& spec);
    Vireo::Error PutData(unsigned editID, const Vireo::ScriptFieldSpec& spec);
    void SetError(unsigned editID, const TNError& error);
    Vireo::Error GetError() const;
    // 0 all written (and committed), 1 a write failed, 2 the commit failed.
    int DoRead();
    bool AllowClose() const;

    // For the variants: adds input k's (0 to 2) pair of edit fields; sets
    // up its label and edit field; limits its field and focuses it when it
    // is the first input.
    bool AddInputControls(int k);
    void SetupInput(int k);
    void InitInput(int k);

    ScriptRuntime& m_runtime;
    unsigned m_inputEdit[3] = { 0, 0, 0 };
    Vireo::Error m_inputError[3];

private:
    bool StepHasCalculation(int16_t calculation) const;
    bool OptionBit(int16_t option) const;
    bool CommitOption(unsigned button) const;
    // The user is entering data in the script's window (an active field).
    bool UserHasActiveRow() const;
};
