/*
 * Adds a consistency check button to the panel that selects a damaged file. Each selection change
 * goes through PanelSelectionDidChange, which records the path and enables the button for exactly
 * one usable file. Pressing the button comes back through the Cocoa model and passes that path to
 * a static hook.
 */
#include "files/CSelectDamagedAccViewModel.h"

#include "TNSelectDamagedAccViewModel.h"
#include "framework/XResString.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSSavePanel.h"

namespace {

constexpr int16_t kCheckTitle = 1175;

}

void (*CSelectDamagedAccViewModel::sCheckConsistency)(const std::filesystem::path&) = nullptr;

CSelectDamagedAccViewModel::CSelectDamagedAccViewModel() : m_cocoaModel(NSMake<TNSelectDamagedAccViewModel>())
{
    m_cocoaModel->SetController(this);
}

CSelectDamagedAccViewModel::~CSelectDamagedAccViewModel() { m_cocoaModel->SetController(nullptr); }

NSRef<NSView> CSelectDamagedAccViewModel::MakeAccessoryView(NSSavePanel&)
{
    NSRef<NSView> view = NSMake<NSView>(CGRect { { 0, 0 }, { 360, 32 } });
    m_check = NSMake<NSButton>();
    m_check->setFrame(CGRect { { 80, 4 }, { 260, 24 } });
    m_check->setTitle(XGetResString(329, kCheckTitle).ToUTF8());
    m_check->setTarget(m_cocoaModel.get());
    m_check->setAction(SEL("performCheckConsistencyAction:"));
    m_check->setEnabled(false);
    view->addSubview(m_check);
    return view;
}

void CSelectDamagedAccViewModel::PanelSelectionDidChange(NSSavePanel& panel)
{
    // CheckNewSelection runs only for a single file and sets m_selected as it goes.
    m_allow = panel.URLs().size() == 1 && CheckNewSelection(panel.URLs().front());
    if (panel.URLs().size() != 1)
        m_selected.clear();
    if (m_check)
        m_check->setEnabled(m_allow);
}

bool CSelectDamagedAccViewModel::CheckNewSelection(const std::filesystem::path& path)
{
    // A path that ends in a slash, such as "/a/b/", has an empty file name and is refused.
    if (path.filename().empty()) {
        m_selected.clear();
        return false;
    }
    m_selected = path;
    return true;
}

void CSelectDamagedAccViewModel::PerformCheckConsistencyAction()
{
    // Without a hook the button does nothing.
    if (m_allow && !m_selected.empty() && sCheckConsistency)
        sCheckConsistency(m_selected);
}
