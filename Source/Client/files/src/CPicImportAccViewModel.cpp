/*
 * Lets the user pick a file type and, when offered, whether to store only a reference to the
 * inserted file. The filter name and the reference choice are the caller's own variables, held by
 * reference, so both must outlive this object. The type is written as soon as it is chosen, the
 * check box only when ReadChoices is called.
 */
#include "CPicImportAccViewModel.h"

#include "AccessoryCheckBox.h"
#include "TNPicImportAccViewModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"

namespace {

constexpr int16_t kStoreReferenceTitle = 2374;

}

CPicImportAccViewModel::CPicImportAccViewModel(bool noReferenceOption, bool& storeReferenceOnly, NSMenu* typeMenu,
    Vireo::unistring& filterName)
    : m_cocoaModel(NSMake<TNPicImportAccViewModel>()), m_noReferenceOption(noReferenceOption),
      m_storeReferenceOnly(storeReferenceOnly), m_filterName(filterName)
{
    m_cocoaModel->SetController(this);
    // Items without a title are skipped, so an index into m_titles can be lower than the item's
    // place in the menu. A null menu leaves the list empty and the pop-up out.
    for (NSInteger i = 0; typeMenu && i < typeMenu->numberOfItems(); ++i) {
        NSMenuItem* item = typeMenu->itemAtIndex(i);
        if (item->isSeparatorItem())
            m_titles.push_back("-");
        else if (!item->title().empty())
            m_titles.push_back(item->title());
    }
    // The pop-up starts on the item whose title the caller gave.
    for (size_t i = 0; i < m_titles.size(); ++i)
        if (m_titles[i] == filterName.ToUTF8())
            m_selected = int(i);
}

CPicImportAccViewModel::~CPicImportAccViewModel() { m_cocoaModel->SetController(nullptr); }

NSRef<NSView> CPicImportAccViewModel::MakeAccessoryView(NSSavePanel& panel)
{
    m_panel = &panel;
    NSRef<NSView> view = NSMake<NSView>(CGRect { { 0, 0 }, { 360, 56 } });
    if (!m_titles.empty()) {
        NSRef<NSPopUpButton> popup = NSMake<NSPopUpButton>();
        popup->setFrame(CGRect { { 80, 28 }, { 260, 24 } });
        for (const std::string& title : m_titles)
            popup->addItemWithTitle(title);
        popup->selectItemAtIndex(m_selected);
        popup->setTarget(m_cocoaModel.get());
        popup->setAction(SEL("selectType:"));
        view->addSubview(popup);
    }
    // Without the box m_reference stays null, and ReadChoices then leaves the caller's value
    // alone.
    if (!m_noReferenceOption)
        m_reference = AddAccessoryCheckBox(*view, kStoreReferenceTitle, m_storeReferenceOnly, 4);
    return view;
}

void CPicImportAccViewModel::SetSelectedTypeIndex(int index)
{
    if (index < 0 || size_t(index) >= m_titles.size())
        return;
    m_selected = index;
    // The name must change before the panel is told to validate, so that it filters by the new
    // type.
    ChangeFilter(Vireo::unistring::FromUTF8(m_titles[size_t(index)]));
    if (m_panel)
        m_panel->validateVisibleColumns();
}

void CPicImportAccViewModel::ChangeFilter(const Vireo::unistring& title)
{
    if (title != m_filterName)
        m_filterName = title;
}

void CPicImportAccViewModel::ReadChoices()
{
    if (m_reference)
        m_storeReferenceOnly = m_reference->state() != 0;
}
