/*
 * Runs a modal dialog that shows a list and reports the chosen rows. The model carries texts,
 * button rules and selection; the wrapper hands it to the controller, and after DoModal the caller
 * reads the selection from the model. The model keeps only a pointer to the caller's item vector,
 * and the controller only a pointer to the model, so both must outlive the dialog.
 */
#include "cocoa/GenericListMessageBox.h"

#include "cocoa/GenericListMessageBoxControllerMac.h"
#include "cocoa/ModalDialogUIWrapperMac.h"
#include "framework/XResString.h"

#include <algorithm>

namespace {

constexpr int16_t kStrings = 329, kCancelTitle = 94;

class GenericListMessageBoxUIWrapperMac : public ModalDialogUIWrapperMac, public GenericListMessageBoxUI {
public:
    explicit GenericListMessageBoxUIWrapperMac(GenericListMessageBoxModel& model)
        : ModalDialogUIWrapperMac("GenericListMessageBoxControllerMac", "GenericListMessageBox", true)
    {
        if (GetController())
            GetController()->setModel(&model);
    }
    // Detaches the controller from the model and the table, so a controller that is still
    // referenced elsewhere keeps no pointer to a model about to go away.
    ~GenericListMessageBoxUIWrapperMac() override
    {
        if (auto* controller = NSDynamicCast<GenericListMessageBoxControllerMac>(GetController()))
            controller->Disconnect();
    }
};

}

GenericListMessageBoxModel::GenericListMessageBoxModel(Vireo::unistring title, Vireo::unistring preamble,
    const std::vector<Vireo::unistring>& items)
    : m_title(std::move(title))
    , m_preamble(std::move(preamble))
    , m_items(&items)
{
}

// Appends to the rows already stored without removing duplicates. To replace a selection, clear it
// first, as the controller does.
void GenericListMessageBoxModel::SetSelectedItems(const std::vector<int32_t>& rows)
{
    m_selected.insert(m_selected.end(), rows.begin(), rows.end());
}

void GenericListMessageBoxModel::SetSelectedItems_All()
{
    m_selected.clear();
    for (int32_t row = 0; row < GetNumberOfItems(); ++row)
        m_selected.push_back(row);
}

void GenericListMessageBoxModel::SetOKButton(const Vireo::unistring& title, bool enabledWithoutSelection)
{
    m_okTitle = title;
    m_okWithoutSelection = enabledWithoutSelection;
}

void GenericListMessageBoxModel::SetAlternateButton(const Vireo::unistring& title, bool enabledWithoutSelection,
    bool supported)
{
    m_alternateTitle = title;
    m_alternateSupported = supported;
    // An unsupported alternate button can never count as enabled without a selection, whatever the
    // caller asked for.
    m_alternateWithoutSelection = supported && enabledWithoutSelection;
}

Vireo::unistring GenericListMessageBoxModel::GetItem(int32_t row) const
{
    return RowIsValid(row) ? (*m_items)[size_t(row)] : Vireo::unistring();
}

const Vireo::unistring& GenericListMessageBoxModel::GetOKButton(bool& enabledWithoutSelection) const
{
    // In a list that allows no selection, a button waiting for one would stay disabled for good,
    // so kNone overrides the stored setting.
    enabledWithoutSelection = m_okWithoutSelection || m_selections == kNone;
    return m_okTitle;
}

const Vireo::unistring& GenericListMessageBoxModel::GetAlternateButton(bool& enabledWithoutSelection) const
{
    enabledWithoutSelection = m_alternateSupported && (m_alternateWithoutSelection || m_selections == kNone);
    return m_alternateTitle;
}

std::unique_ptr<GenericListMessageBoxUI> GenericListMessageBoxUI::Create(GenericListMessageBoxModel& model)
{
    return std::make_unique<GenericListMessageBoxUIWrapperMac>(model);
}

void DisplayListOnlyDialog(const Vireo::unistring& title, const Vireo::unistring& preamble,
    const std::vector<Vireo::unistring>& items, uint32_t helpID)
{
    GenericListMessageBoxModel model(title, preamble, items);
    model.SetSelectionsSupported(GenericListMessageBoxModel::kNone);
    model.SetCustomHelpID(helpID);
    GenericListMessageBoxUI::Create(model)->DoModal();
}

int32_t SelectFromListDialog(const Vireo::unistring& title, const Vireo::unistring& preamble,
    const std::vector<Vireo::unistring>& items, uint32_t helpID)
{
    GenericListMessageBoxModel model(title, preamble, items);
    // The alternate button serves as Cancel and works without a selection, while OK needs one. The
    // empty OK title makes the controller keep the title the button already has.
    model.SetAlternateButton(XGetResString(kStrings, kCancelTitle), true, true);
    model.SetOKButton({}, false);
    model.SetCustomHelpID(helpID);
    const long result = GenericListMessageBoxUI::Create(model)->DoModal();
    // A result other than 1 or an empty selection gives -1, which cannot be a row. If several rows
    // were stored by the controller, front() is the highest, because it stores them in descending
    // order.
    if (result != 1 || model.GetSelectedItems().empty())
        return -1;
    return model.GetSelectedItems().front();
}
