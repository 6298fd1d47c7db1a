/*
 * Builds the accessory for saving as Excel: a scope pop-up, an options button and two check boxes.
 * The pop-up and the button need the caller's ExcelOptions, which are edited in place and so must
 * outlive this object. Both controls reach this class through the Cocoa model, which calls back to
 * its controller. The check boxes are kept in static values and read by ReadChoices.
 */
#include "files/CSaveExcelAccViewModel.h"

#include "AccessoryCheckBox.h"
#include "TNSaveExcelAccViewModel.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "Trellis/ExcelOptions.h"

namespace {

constexpr short kScopeMenu = 10220;
constexpr int16_t kOptionsButtonTitle = 2376;

}

bool CSaveExcelAccViewModel::s_autoOpen = false;
bool CSaveExcelAccViewModel::s_createEmail = false;

CSaveExcelAccViewModel::CSaveExcelAccViewModel() : m_cocoaModel(NSMake<TNSaveExcelAccViewModel>())
{
    m_cocoaModel->SetController(this);
}

CSaveExcelAccViewModel::CSaveExcelAccViewModel(Vireo::ExcelOptions& options)
    : m_cocoaModel(NSMake<TNSaveExcelAccViewModel>()), m_options(&options), m_withScope(true)
{
    m_cocoaModel->SetController(this);
    // The scope titles come from a menu made for the moment.
    XMenu* menu = XMenu::Create(kScopeMenu, u"X", nullptr);
    // Without the menu there are no scope titles, and MakeAccessoryView leaves the pop-up out.
    if (!menu)
        return;
    menu->InsertCommand(XGetResString(129, 819), 1, 0);
    menu->InsertCommand(XGetResString(129, 820), 2, 1);
    NSMenu* native = menu->GetNativeMenu();
    for (NSInteger i = 0; native && i < native->numberOfItems(); ++i)
        m_scopeTitles.push_back(native->itemAtIndex(i)->title());
    // The titles are copied out before this call, since the native menu belongs to the menu being
    // destroyed.
    menu->ForceDestroy();
}

// The Cocoa model holds this object as its controller, so the link is cut before the object goes.
CSaveExcelAccViewModel::~CSaveExcelAccViewModel() { m_cocoaModel->SetController(nullptr); }

const char* CSaveExcelAccViewModel::GetCocoaNibName() const
{
    if (!m_showOptions)
        return "IDD_OPEN_TYPE";
    // The full layout needs the constructor that takes options; the default one gives the
    // options-only name.
    return m_withScope && m_options ? "IDD_SAVE_AS_EXCEL" : "IDD_OPEN_OPTION";
}

// Scope values are one above the pop-up's index, so a scope of 2 selects item 1. Without options
// the answer is 0.
int CSaveExcelAccViewModel::GetSelectedScopeIndex() const { return m_options ? int(m_options->scope) - 1 : 0; }

void CSaveExcelAccViewModel::SetSelectedScopeIndex(int index)
{
    // Index 1 is the current record; any other index, even a negative one, means the found set.
    if (m_options)
        m_options->scope = index == 1 ? Vireo::ExcelOptions::kCurrentRecord : Vireo::ExcelOptions::kFoundSet;
}

void CSaveExcelAccViewModel::PerformSpecifyOptionsAction()
{
    if (m_options && m_specify)
        m_specify(*m_options);
}

NSRef<NSView> CSaveExcelAccViewModel::MakeAccessoryView(NSSavePanel&)
{
    NSRef<NSView> view = NSMake<NSView>(CGRect { { 0, 0 }, { 360, 110 } });
    if (m_options && !m_scopeTitles.empty()) {
        NSRef<NSPopUpButton> popup = NSMake<NSPopUpButton>();
        popup->setFrame(CGRect { { 80, 82 }, { 260, 24 } });
        for (const std::string& title : m_scopeTitles)
            popup->addItemWithTitle(title);
        popup->selectItemAtIndex(GetSelectedScopeIndex());
        popup->setTarget(m_cocoaModel.get());
        popup->setAction(SEL("selectScope:"));
        view->addSubview(popup);
    }
    // The same test as in PerformSpecifyOptionsAction, so the button appears only when pressing it
    // has something to call.
    if (m_options && m_specify) {
        NSRef<NSButton> options = NSMake<NSButton>();
        options->setFrame(CGRect { { 80, 54 }, { 260, 24 } });
        options->setTitle(XGetResString(329, kOptionsButtonTitle).ToUTF8());
        options->setTarget(m_cocoaModel.get());
        options->setAction(SEL("performSpecifyOptionsAction:"));
        view->addSubview(options);
    }
    m_openAutomatically = AddAccessoryCheckBox(*view, 2372, s_autoOpen, 28);
    m_createEmail = AddAccessoryCheckBox(*view, 2373, s_createEmail, 4);
    return view;
}

void CSaveExcelAccViewModel::ReadChoices()
{
    ReadAccessoryCheckBox(m_openAutomatically, s_autoOpen);
    ReadAccessoryCheckBox(m_createEmail, s_createEmail);
}
