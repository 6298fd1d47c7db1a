#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSTextView.h"

#include "Plinth/unistring.h"

#include <cstdint>

class SpecifySQLModel;

// The Specify SQL window: the data source, and the statement as SQL text
// or as a calculation (only the text in run-time mode). Enter in the text
// confirms; Return breaks the line.
class SpecifySQLControllerMac : public TNDialogControllerMac, public NSTextViewDelegate {
    NS_DECLARE_CLASS(SpecifySQLControllerMac)
public:
    static constexpr int kCalcRadioTag = 100, kTextRadioTag = 101, kSpecifyCalcTag = 102, kCalcTextTag = 103,
                         kSqlTextTag = 104, kSpecifyDSNTag = 105, kDSNTag = 106;

    void setModel(void* model) override;
    void disconnectFromModel() {}
    void windowDidLoad() override;

    void OnSqlCalcSelect(NSObject* sender);
    void OnSqlTextSelect(NSObject* sender);
    void OnSpecifyCalc(NSObject* sender);
    void OnSpecifyDSN(NSObject* sender);
    void OnOKButton(NSObject* sender);
    bool textViewDoCommandBySelector(NSTextView& textView, SEL command) override;

    // 0 calculation, 1 SQL text.
    uint64_t sqlQueryType() const { return m_sqlQueryType; }

private:
    void showModel();
    void AbleItems();
    Vireo::unistring sqlText() const;

    SpecifySQLModel* m_model = nullptr;
    uint64_t m_sqlQueryType = 1;
    Vireo::unistring m_dsnName;
    Vireo::unistring m_sqlCalc;
    Vireo::unistring m_sqlText;
};
