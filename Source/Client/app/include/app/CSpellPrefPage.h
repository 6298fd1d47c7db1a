#pragma once

#include "framework/CMacPropertySheet.h"

class CDocPrefModel;

// The spelling page of the file preferences.
class CSpellPrefPage : public XPropertyPage {
    MAC_DECLARE_DYNAMIC(CSpellPrefPage)
public:
    CSpellPrefPage() : XPropertyPage(1722) {}
    bool IsWPF() const override { return false; }
    void DoDataExchange(CMacDataExchange* exchange) override;

    // The radio choice that shows a spelling mode, and back.
    static int ChoiceOfMode(int16_t mode);
    static int16_t ModeOfChoice(int choice);
};
