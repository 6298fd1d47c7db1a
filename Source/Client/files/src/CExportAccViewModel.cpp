/*
 * Backs the export save panel's type pop-up and its two check boxes. The constructor turns the
 * caller's type into a menu position and loads the menu's titles and extension ids, from which
 * MakeAccessoryView then builds the controls. A type change goes through UpdateFilterSelection
 * straight into the caller's variable, so that variable must outlive this object. The check boxes
 * reach their static values only through ReadChoices, and the next panel starts from those.
 */
#include "files/CExportAccViewModel.h"

#include "AccessoryCheckBox.h"
#include "files/OpenMgr.h"
#include "TNExportAccViewModel.h"
#include "framework/XApp.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "Trellis/TNTranslationData.h"

#include <array>
#include <filesystem>

using Vireo::TNTranslationData;

namespace {

// The order must match the items of menu 36, since a position in that menu is the index here plus
// one.
constexpr std::array<Vireo::QuadChar, 8> kExportTypes { TNTranslationData::FTTabSep, TNTranslationData::FTCommaSep,
    TNTranslationData::FTMerge, TNTranslationData::FTHTML, TNTranslationData::FTDBase, TNTranslationData::FTExcel2007,
    TNTranslationData::FTXML, TNTranslationData::FTTNNova };

}

bool CExportAccViewModel::s_openAutomaticallyValue = false;
bool CExportAccViewModel::s_createEmailValue = false;

Vireo::QuadChar CExportAccViewModel::ExpMenuToType(uint32_t position)
{
    return position >= 1 && position <= kExportTypes.size() ? kExportTypes[position - 1] : TNTranslationData::FTNone;
}

// A type outside the table gives position 1, so the constructor changes the caller's type to
// FTTabSep.
uint32_t CExportAccViewModel::ExpTypeToMenu(Vireo::QuadChar type)
{
    for (size_t i = 0; i < kExportTypes.size(); ++i)
        if (kExportTypes[i] == type)
            return uint32_t(i + 1);
    return 1;
}

// Directories in the name are dropped. With a list such as ".htm.html", "a.tab" becomes "a.htm"; a
// lone "." keeps the name's own extension.
std::string CExportAccViewModel::FilenameWithReplacedExtensionID(const std::string& name, uint32_t id)
{
    std::filesystem::path path(name);
    if (path.filename().empty())
        return {};
    Vireo::unistring extension = XGetResString(330, int16_t(id - 1));
    XApp::ReplaceFileExtensions(extension, false);
    std::string text = extension.ToUTF8();
    // The first extension of a list names the type.
    if (size_t next = text.find('.', 1); next != std::string::npos)
        text.resize(next);
    if (text == ".")
        return path.filename().string();
    path.replace_extension(text);
    return path.filename().string();
}

CExportAccViewModel::CExportAccViewModel(Vireo::QuadChar& type)
    : m_cocoaModel(NSMake<TNExportAccViewModel>()), m_type(&type), m_selected(ExpTypeToMenu(type))
{
    m_cocoaModel->SetController(this);
    *m_type = ExpMenuToType(m_selected);
    XMenu* menu = XMenu::Create(36);
    if (!menu)
        return;
    NSMenu* native = menu->GetNativeMenu();
    for (NSInteger i = 0; i < native->numberOfItems(); ++i) {
        m_titles.push_back(native->itemAtIndex(i)->title());
        // A tag below 1 becomes 1, because the id less one is the index into list 330.
        m_extensions.push_back(uint32_t(std::max<NSInteger>(1, native->itemAtIndex(i)->tag())));
    }
}

CExportAccViewModel::~CExportAccViewModel()
{
    // Whoever still holds the Cocoa model must not reach this object or the panel through it.
    m_cocoaModel->SetController(nullptr);
    m_cocoaModel->SetPanel(nullptr);
}

NSRef<NSView> CExportAccViewModel::MakeAccessoryView(NSSavePanel& panel)
{
    m_cocoaModel->SetPanel(&panel);
    if (m_titles.empty())
        return nullptr;
    NSRef<NSView> view = NSMake<NSView>(CGRect { { 0, 0 }, { 360, 80 } });
    NSRef<NSPopUpButton> popup = NSMake<NSPopUpButton>();
    popup->setFrame(CGRect { { 80, 52 }, { 260, 24 } });
    for (const std::string& title : m_titles)
        popup->addItemWithTitle(title);
    // Positions count from 1 but pop-up items from 0: position 3 selects item 2.
    popup->selectItemAtIndex(NSInteger(m_selected) - 1);
    popup->setTarget(m_cocoaModel.get());
    popup->setAction(SEL("selectType:"));
    view->addSubview(popup);
    m_openAutomatically = AddAccessoryCheckBox(*view, 2372, s_openAutomaticallyValue, 28);
    m_createEmail = AddAccessoryCheckBox(*view, 2373, s_createEmailValue, 4);
    // The name shows the chosen type's extension before the panel does.
    m_cocoaModel->adjustSaveFilename();
    return view;
}

bool CExportAccViewModel::UpdateFilterSelection(uint32_t position)
{
    // Every refusal comes before the assignments, so false leaves both the selection and the
    // caller's type unchanged.
    if (position < 1 || position > m_titles.size() || ExpMenuToType(position) == TNTranslationData::FTNone)
        return false;
    // A program that makes no new databases keeps the type chosen before.
    if (ExpMenuToType(position) == TNTranslationData::FTTNNova && !OpenMgr::MayMakeNewDatabases())
        return false;
    m_selected = position;
    *m_type = ExpMenuToType(position);
    return true;
}

uint32_t CExportAccViewModel::GetFilterExtension() const
{
    return m_selected >= 1 && m_selected <= m_extensions.size() ? m_extensions[m_selected - 1] : 1;
}

void CExportAccViewModel::ReadChoices()
{
    // Without an accessory view both boxes are null and the static values stay.
    ReadAccessoryCheckBox(m_openAutomatically, s_openAutomaticallyValue);
    ReadAccessoryCheckBox(m_createEmail, s_createEmailValue);
}
