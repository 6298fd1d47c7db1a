#include "layoutmode/ThemePickerViewControllerMac.h"

#include "layoutmode/ThemePicker.h"

#include "framework/XResString.h"
#include "Stratum/DBResource.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

constexpr int16_t kStrings = 129, kFileLabel = 1337;

void AddPickerActions(NSClass& cls)
{
    using C = ThemePickerViewControllerMac;
    cls.addMethod<C>("OnOK:", &C::OnOKPressed);
}

NSTableColumn* Column(NSTableView& table, const std::string& identifier, double width, NSTableCellKind kind)
{
    auto column = NSMake<NSTableColumn>(identifier);
    column->setWidth(width);
    column->setCellKind(kind);
    table.addTableColumn(column);
    return column.get();
}

}

NS_DEFINE_CLASS_FACTORY(ThemePickerViewControllerMac, TNDialogControllerMac, AddPickerActions)

void ThemePickerViewControllerMac::setModel(void* model) { m_model = static_cast<ThemePickerModel*>(model); }

void ThemePickerViewControllerMac::windowDidLoad()
{
    NSView* content = window()->contentView();
    m_ok = NSDynamicCast<NSButton>(content->viewWithTag(kOKTag));
    m_cancel = NSDynamicCast<NSButton>(content->viewWithTag(kCancelTag));
    m_themes = NSDynamicCast<NSTableView>(content->viewWithTag(kThemesTag));
    m_fileName = NSDynamicCast<NSTextField>(content->viewWithTag(kFileNameTag));
    setButtonAction(kOKTag, "OnOK:");
    TNDialogControllerMac::windowDidLoad();
    if (m_ok)
        m_ok->setEnabled(false);
    if (m_themes) {
        while (!m_themes->tableColumns().empty())
            m_themes->removeTableColumn(m_themes->tableColumns().front().get());
        m_importColumn = Column(*m_themes, "import", 24, NSTableCellKind::checkBox);
        m_nameColumn = Column(*m_themes, "themeName", 300, NSTableCellKind::text);
        m_themes->setDataSource(this);
        m_themes->setDelegate(this);
    }
    if (m_fileName && m_model)
        m_fileName->setStringValue(
            Vireo::DBResource::SetParamText(XGetResString(kStrings, kFileLabel), m_model->GetFileTitle(), 0).ToUTF8());
    if (m_themes)
        m_themes->reloadData();
}

void ThemePickerViewControllerMac::disconnectTableView()
{
    if (m_themes) {
        m_themes->setDataSource(nullptr);
        m_themes->setDelegate(nullptr);
    }
    m_themes = nullptr;
    m_model = nullptr;
}

void ThemePickerViewControllerMac::OnOKPressed(NSObject* sender)
{
    if (!m_model || m_model->ImportCount() == 0)
        return;
    OnOK(sender);
}

NSInteger ThemePickerViewControllerMac::numberOfRowsInTableView(NSTableView&)
{
    return m_model ? NSInteger(m_model->GetThemes().size()) : 0;
}

NSRef<NSObject> ThemePickerViewControllerMac::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn* column,
    NSInteger row)
{
    if (!m_model || row < 0 || size_t(row) >= m_model->GetThemes().size())
        return nullptr;
    const ThemePickerModel::ThemeInfo& theme = m_model->GetThemes()[size_t(row)];
    if (column == m_nameColumn)
        return NSString::stringWithUTF8String(theme.name.ToUTF8());
    return NSNumber::numberWithInt(theme.import ? 1 : 0);
}

void ThemePickerViewControllerMac::tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject* value,
    NSTableColumn* column, NSInteger row)
{
    if (!m_model || column != m_importColumn)
        return;
    auto* number = NSDynamicCast<NSNumber>(value);
    m_model->SelectThemeForImport(int(row), number && number->boolValue());
    if (m_ok)
        m_ok->setEnabled(m_model->ImportCount() > 0);
}
