/*
 * Offers the open panel's file types in a pop-up, with a check box for recurring import when link
 * info is given. The constructor copies the type menu into two parallel lists, MakeAccessoryView
 * builds the controls from them, and the Cocoa model is their target. The chosen type lives in
 * OpenMgr::sMenuItem, which counts from 1 and outlasts this object, while list and pop-up indexes
 * count from 0.
 */
#include "COpenNewAccViewModel.h"

#include "files/OpenMgr.h"
#include "files/TNOpenNewAccessoryViewModel.h"
#include "importexport/ImportMenuMapping.h"

#include "AccessoryCheckBox.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "Trellis/TNImportLinkToInfo.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNTranslationData.h"

COpenNewAccViewModel::COpenNewAccViewModel(const CustomDlogData& options)
    : m_cocoaModel(NSMake<TNOpenNewAccessoryViewModel>()), m_linkInfo(options.linkInfo)
{
    m_cocoaModel->SetController(this);
    // Returning here leaves the titles empty, and MakeAccessoryView then makes no pop-up.
    if (!OpenMgr::sShowForeign)
        return;
    NSMenu* menu = OpenMgr::SelectAppropriateTypeMenu(options.flags);
    if (!menu)
        return;
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (item->isSeparatorItem()) {
            // A separator takes a slot in both lists, so index i always stands for menu position i
            // + 1.
            m_titles.emplace_back("-");
            m_enabled.push_back(false);
            continue;
        }
        m_titles.push_back(item->title());
        // A type offers itself only where something reads it.
        Vireo::QuadChar type = ImportMenuMapping::MenuToType(short(i + 1));
        m_enabled.push_back(type == Vireo::TNTranslationData::FTAllAvailable
            || Vireo::TNImportManager::Construct(type) != nullptr);
    }
}

COpenNewAccViewModel::~COpenNewAccViewModel()
{
    // Undoes the links set by the constructor and MakeAccessoryView, so the Cocoa model does not
    // keep pointing at this object or the panel.
    m_cocoaModel->SetController(nullptr);
    m_cocoaModel->SetPanel(nullptr);
    OpenMgr::ClearTypeMenu();
}

NSRef<NSView> COpenNewAccViewModel::MakeAccessoryView(NSSavePanel& panel)
{
    m_cocoaModel->SetPanel(&panel);
    // A null view is a valid answer: COpenMgrGetDlg::DoModal then sets no accessory. The Cocoa
    // model has its panel by now either way.
    if (m_titles.empty() && !m_linkInfo)
        return nullptr;
    NSRef<NSView> view = NSMake<NSView>(CGRect { { 0, 0 }, { 360, m_linkInfo ? 56.0 : 32.0 } });
    if (m_linkInfo) {
        constexpr int16_t kRecurringTitle = 2433;
        NSRef<NSButton> box = AddAccessoryCheckBox(*view, kRecurringTitle, GetRecurringAutomaticImport(), 32);
        box->setTag(kRecurringTag);
        box->setTarget(m_cocoaModel.get());
        box->setAction(SEL("setRecurringAutomaticImport:"));
    }
    if (m_titles.empty())
        return view;
    NSRef<NSPopUpButton> popup = NSMake<NSPopUpButton>();
    popup->setFrame(CGRect { { 80, 4 }, { 260, 24 } });
    for (size_t i = 0; i < m_titles.size(); ++i) {
        if (m_titles[i] == "-") {
            popup->addSeparator();
            continue;
        }
        popup->addItemWithTitle(m_titles[i]);
        popup->setItemEnabled(NSInteger(i), m_enabled[i]);
    }
    popup->selectItemAtIndex(OpenMgr::sMenuItem - 1);
    popup->setTarget(m_cocoaModel.get());
    popup->setAction(SEL("selectType:"));
    view->addSubview(popup);
    return view;
}

bool COpenNewAccViewModel::UpdateFilterSelection(int index, bool& changed)
{
    changed = false;
    // Index 2 is position 3. Choosing the current type again ends below with changed false.
    int16_t position = int16_t(index + 1);
    if (position == OpenMgr::sMenuItem)
        return false;
    // Separators were stored as disabled, so this turns them away together with types that nothing
    // can read.
    if (index < 0 || size_t(index) >= m_enabled.size() || !m_enabled[size_t(index)])
        return false;
    changed = true;
    OpenMgr::sMenuItem = position;
    return OpenMgr::IsPanelLessType(ImportMenuMapping::MenuToType(position));
}

bool COpenNewAccViewModel::GetRecurringAutomaticImport() const { return m_linkInfo && m_linkInfo->autoImport; }

void COpenNewAccViewModel::SetRecurringAutomaticImport(bool on)
{
    if (m_linkInfo)
        m_linkInfo->autoImport = on;
}

bool COpenNewAccViewModel::RunOpenRemoteDialog()
{
    std::filesystem::path chosen;
    // Without a hook, or when the dialog chooses nothing, the earlier answer and remote path stay
    // untouched.
    if (!OpenMgr::sRunOpenRemoteDialog || !OpenMgr::sRunOpenRemoteDialog(chosen))
        return false;
    OpenMgr::sDlgDid = 2;
    m_remotePath = chosen;
    return true;
}
