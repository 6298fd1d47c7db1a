#include "dialogs/InsertFileCustomAVController.h"

#include "dialogs/CustomSelectFileModel.h"
#include "framework/XResString.h"

#include "Plinth/FileFilterSpec.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr short kStrings = 329, kAllAvailable = 1713;

void AddActions(NSClass& cls)
{
    cls.addMethod<InsertFileCustomAVController>("OnFilterMenu:", &InsertFileCustomAVController::OnFilterMenu);
    cls.addMethod<InsertFileCustomAVController>("OnStoreAsReference:", &InsertFileCustomAVController::OnStoreAsReference);
    cls.addMethod<InsertFileCustomAVController>("OnCompress:", &InsertFileCustomAVController::OnCompress);
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
    });
}

}

NS_DEFINE_CLASS_FACTORY(InsertFileCustomAVController, CustomSelectFileAccessoryViewBase, AddActions)

bool InsertFileCustomAVController::initWithNibNamedWithModelWithParent(const std::string& nibName,
    CustomSelectFileModel* model, NSOpenPanel* panel)
{
    if (!CustomSelectFileAccessoryViewBase::initWithNibNamedWithModelWithParent(nibName, model, panel))
        return false;
    m_dataModel = dynamic_cast<InsertFileSelectOptions*>(model);
    const Vireo::FileFilterSpec* filter = m_dataModel ? m_dataModel->GetFileFilter() : nullptr;
    const int16_t storage = filter ? filter->GetStorageSetting() : 0;
    const int16_t compress = filter ? filter->GetCompressSetting() : 0;
    m_storeAsReferenceValue = storage == 1 || (m_dataModel && m_dataModel->GetShouldInsertAsReference());
    m_storeAsReferenceVisible = storage == 0;
    m_compressHidden = compress == 1;
    ApplyCompressRule();
    if (auto* box = NSDynamicCast<NSButton>(control(kStoreAsReferenceTag))) {
        box->setTarget(this);
        box->setAction("OnStoreAsReference:");
    }
    if (auto* box = NSDynamicCast<NSButton>(control(kCompressTag))) {
        box->setTarget(this);
        box->setAction("OnCompress:");
    }
    auto* menu = NSDynamicCast<NSPopUpButton>(control(kFilterMenuTag));
    if (menu) {
        menu->removeAllItems();
        menu->setTarget(this);
        menu->setAction("OnFilterMenu:");
        m_filterMenuVisible = true;
    }
    if (menu && filter && filter->GetFilterCount() > 0) {
        for (int i = 0; i < filter->GetFilterCount(); ++i)
            menu->addItemWithTitle(filter->GetFilterName_Solved(i).ToUTF8());
        menu->selectItemAtIndex(0);
        ApplyFilter(0);
        if (m_openPanelParent)
            m_openPanelParent->setDelegate(this);
    } else if (menu) {
        menu->addItemWithTitle(XGetResString(kStrings, kAllAvailable).ToUTF8());
        menu->selectItemAtIndex(0);
    }
    ShowValues();
    return true;
}

void InsertFileCustomAVController::ApplyCompressRule()
{
    const Vireo::FileFilterSpec* filter = m_dataModel ? m_dataModel->GetFileFilter() : nullptr;
    const int16_t compress = filter ? filter->GetCompressSetting() : 0;
    if (m_storeAsReferenceValue) {
        m_compressValue = false;
        m_compressEnabled = false;
        return;
    }
    m_compressValue = compress == 2 || (compress == 0 && m_dataModel && m_dataModel->GetShouldCompress());
    m_compressEnabled = compress == 0;
}

void InsertFileCustomAVController::ShowValues()
{
    if (auto* box = NSDynamicCast<NSButton>(control(kStoreAsReferenceTag))) {
        box->setState(m_storeAsReferenceValue ? NSControlStateValueOn : NSControlStateValueOff);
        box->setHidden(!m_storeAsReferenceVisible);
    }
    if (auto* box = NSDynamicCast<NSButton>(control(kCompressTag))) {
        box->setState(m_compressValue ? NSControlStateValueOn : NSControlStateValueOff);
        box->setEnabled(m_compressEnabled);
        box->setHidden(m_compressHidden);
    }
    if (NSView* menu = control(kFilterMenuTag))
        menu->setHidden(!m_filterMenuVisible);
}

void InsertFileCustomAVController::ApplyFilter(int index)
{
    if (!m_openPanelParent)
        return;
    m_openPanelParent->setAllowedFileTypes({});
    const Vireo::FileFilterSpec* filter = m_dataModel ? m_dataModel->GetFileFilter() : nullptr;
    const std::vector<Vireo::unistring>* extensions = filter ? filter->GetFilterExtensions(index) : nullptr;
    if (extensions && !extensions->empty()) {
        std::vector<std::string> types;
        bool everything = false;
        for (const Vireo::unistring& extension : *extensions) {
            everything = everything || extension.empty() || extension == Vireo::unistring(u"*");
            types.push_back(extension.ToUTF8());
        }
        if (!everything)
            m_openPanelParent->setAllowedFileTypes(std::move(types));
    }
    m_openPanelParent->validateVisibleColumns();
}

void InsertFileCustomAVController::OnFilterMenu(NSObject*)
{
    if (auto* menu = NSDynamicCast<NSPopUpButton>(control(kFilterMenuTag)))
        ApplyFilter(int(menu->indexOfSelectedItem()));
}

void InsertFileCustomAVController::OnStoreAsReference(NSObject*)
{
    if (auto* box = NSDynamicCast<NSButton>(control(kStoreAsReferenceTag)))
        m_storeAsReferenceValue = box->state() == NSControlStateValueOn;
    ApplyCompressRule();
    ShowValues();
}

// The user's tick counts only where the box may change.
void InsertFileCustomAVController::OnCompress(NSObject*)
{
    auto* box = NSDynamicCast<NSButton>(control(kCompressTag));
    if (box && m_compressEnabled && !m_compressHidden)
        m_compressValue = box->state() == NSControlStateValueOn;
    ShowValues();
}

bool InsertFileCustomAVController::panelShouldEnableURL(NSSavePanel& panel, const std::filesystem::path& item)
{
    const std::vector<std::string>& types = panel.allowedFileTypes();
    if (types.empty())
        return true;
    std::error_code ec;
    // Folders, and links to folders, stay open for going into.
    if (std::filesystem::is_directory(item, ec))
        return true;
    std::string extension = item.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    return std::any_of(types.begin(), types.end(), [&](const std::string& type) { return SameNoCase(type, extension); });
}

void InsertFileCustomAVController::commitChanges()
{
    if (!m_dataModel)
        return;
    m_dataModel->SetShouldInsertAsReference(m_storeAsReferenceValue);
    m_dataModel->SetShouldCompress(m_compressValue);
}

void InsertFileCustomAVController::disconnectFromModel()
{
    m_dataModel = nullptr;
    if (m_openPanelParent && m_openPanelParent->delegate() == this)
        m_openPanelParent->setDelegate(nullptr);
    CustomSelectFileAccessoryViewBase::disconnectFromModel();
}
