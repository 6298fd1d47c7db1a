#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSWindow.h"

class InsertFromIndexModel;

// The Insert from Index window: the list of index values, the individual
// words switch, OK and Cancel.
class InsertFromIndexControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(InsertFromIndexControllerMac)
public:
    static constexpr int kListTag = 100, kWordsTag = 101;

    void setModel(void* model) override;
    void disconnectFromModel();
    InsertFromIndexModel* indexModel() const { return m_model; }
    // A row chosen in the list (as a click does).
    void chooseRow(int row);
    void toggleIndividualWords();

private:
    InsertFromIndexModel* m_model = nullptr;
};
