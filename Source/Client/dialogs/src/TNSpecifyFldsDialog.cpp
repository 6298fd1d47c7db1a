/*
 * Runs a dialog for choosing fields, leaving the work to a CFieldListPicker. DoModal initializes
 * the picker before the dialog opens, and OnInitDialog then gives it the two lists.
 */
#include "dialogs/TNSpecifyFldsDialog.h"

#include "dialogs/CFieldListPicker.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNUserFieldListData.h"

#include "Trellis/TNFileUser.h"

TNSpecifyFldsDialog::TNSpecifyFldsDialog(Vireo::TNFileUser& file, uint64_t contextAlias, uint64_t sourceAlias)
    : CTNDialog(kTemplate), m_file(file), m_contextAlias(contextAlias), m_sourceAlias(sourceAlias),
      m_picker(std::make_unique<CFieldListPicker>(kTablePopup, kSourceList, kChosenList, kMoveClear, kMoveAll, kClearAll))
{
}

TNSpecifyFldsDialog::~TNSpecifyFldsDialog() = default;

long TNSpecifyFldsDialog::DoModal()
{
    // Returns 2 without opening the dialog if the picker cannot set itself up.
    if (!m_picker->Initialize(this))
        return 2;
    return CTNDialog::DoModal();
}

bool TNSpecifyFldsDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    // The dialog owns both lists; the picker gets plain pointers.
    m_source = std::make_unique<TNFieldListData>(nullptr, nullptr, false, true);
    m_chosen = std::make_unique<TNUserFieldListData>(&m_file, nullptr, m_contextAlias);
    m_picker->OnInitDialog(&m_file, m_contextAlias, m_sourceAlias, m_source.get(), m_chosen.get(), nullptr, nullptr, true);
    return result;
}
