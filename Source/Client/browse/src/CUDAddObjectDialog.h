/*
 * Declares the naming dialog, which keeps references to a window, an expert and an object, plus
 * its own working copy of the name. The referenced objects must outlive the dialog.
 */
#pragma once

#include "dialogs/CTNDialog.h"
#include "Plinth/unistring.h"

#include <cstdint>

class CUDGenDialogExpertBase;
class ClientUserDataObject;
namespace Vireo {
class TNWindowModel;
}

// The name of one saved or recent find, as its expert describes it; OK
// gives the object the typed name.
class CUDAddObjectDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 23115;
    enum : short { kPreamble = 100, kNameLabel = 110, kNameEdit = 120, kAdvanced = 130 };

    CUDAddObjectDialog(Vireo::TNWindowModel& window, CUDGenDialogExpertBase& expert, ClientUserDataObject& object);

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

    void OnObjectNameEdit();
    void OnAdvancedModifyPushed();

private:
    void LoadProperties();
    void SaveProperties();
    void AbleItems();

    Vireo::TNWindowModel& m_window;
    CUDGenDialogExpertBase& m_expert;
    ClientUserDataObject& m_object;
    // The cleaned working name; it is passed to the expert while the dialog is open and written to
    // the object on OK.
    Vireo::unistring m_name;
    // True once the user has typed a name, which stops the advanced options from replacing it.
    bool m_nameCustomized;
};
