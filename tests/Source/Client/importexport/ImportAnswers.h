#pragma once

#include "DialogControls.h"

#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "docwindow/TNDocWindow.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Scripted answers to the dialogs and panels of an import.
namespace import_answers {

inline std::string ControlText(NSWindow* window, int tag)
{
    auto* control = window ? dynamic_cast<NSControl*>(window->contentView()->viewWithTag(tag)) : nullptr;
    return control ? control->stringValue() : std::string();
}

inline NSModalAnswer Act(std::function<void(NSWindow*)> action) { return { NSModalResponseStop, 0, std::move(action) }; }

inline NSModalAnswer Press(int button)
{
    return Act([button](NSWindow* w) { CocoaPerformClick(w->contentView()->viewWithTag(button)); });
}

// The texts of the last alert asked for.
inline std::string LastAlert()
{
    const auto& last = sAlert.GetLastRequest();
    std::string text;
    if (last)
        for (const auto& p : last->params)
            text += p.ToUTF8();
    return text;
}

// The pages of the SQL query builder by their identifiers, and their controls.
inline constexpr const char* kSelect = "4105";
inline constexpr const char* kWhere = "4106";
inline constexpr const char* kOrderBy = "4107";

inline NSView* Page(NSWindow* w, const char* page, int tag) { return tn::test::DialogPageControl(*w, page, tag); }
inline NSControl* Control(NSWindow* w, const char* page, int tag) { return NSDynamicCast<NSControl>(Page(w, page, tag)); }

inline std::string PageText(NSWindow* w, const char* page, int tag)
{
    NSControl* control = Control(w, page, tag);
    return control ? control->stringValue() : std::string();
}

// Types into a field as the keyboard does: the field's change is told.
inline void PageType(NSWindow* w, const char* page, int tag, const std::u16string& text)
{
    auto* field = NSDynamicCast<NSTextField>(Page(w, page, tag));
    field->setSelectedRange({ 0, Vireo::unistring::FromUTF8(field->stringValue()).size() });
    if (text.empty())
        field->deleteBackward();
    else
        field->insertText(text);
}

// The rows of a page's list, and a click on the row showing the text.
inline std::vector<std::string> PageRows(NSWindow* w, const char* page, int tag)
{
    std::vector<std::string> rows;
    auto* table = NSDynamicCast<NSTableView>(Page(w, page, tag));
    for (NSInteger row = 0; table && table->dataSource() && row < table->numberOfRows(); ++row) {
        NSRef<NSObject> value
            = table->dataSource()->tableViewObjectValueForTableColumnRow(*table, table->tableColumns()[0].get(), row);
        auto* text = NSDynamicCast<NSString>(value.get());
        rows.push_back(text ? text->UTF8String() : "");
    }
    return rows;
}

inline void PagePick(NSWindow* w, const char* page, int tag, const std::string& text)
{
    const std::vector<std::string> rows = PageRows(w, page, tag);
    const auto it = std::find(rows.begin(), rows.end(), text);
    ASSERT_NE(it, rows.end()) << text;
    NSDynamicCast<NSTableView>(Page(w, page, tag))->clickRowColumn(NSInteger(it - rows.begin()), 0);
}

inline void PageChoose(NSWindow* w, const char* page, int tag, NSInteger item)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(Page(w, page, tag));
    popup->selectItemAtIndex(item);
    popup->performClick(popup);
}

inline void PageClick(NSWindow* w, const char* page, int tag) { CocoaPerformClick(Page(w, page, tag)); }

// The values of a field of a table, in record order.
inline std::vector<std::string> Column(TNDocWindow& window, const char16_t* table, const char16_t* field)
{
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    std::vector<std::string> values;
    const uint64_t t = schema.FindTable(table);
    if (!t)
        return values;
    Vireo::DBTableProxy proxy(window.GetFileUser(), schema.FindTableAlias(table));
    for (uint64_t rid = 1; rid <= proxy.GetLastRecordID(); ++rid) {
        Vireo::DBData v;
        if (proxy.RecordExists(rid) && !proxy.GetField(rid, schema.FindField(t, field), 1, v))
            values.push_back(v.GetAsText().ToUTF8());
    }
    return values;
}

inline const NSModalAnswer kAlertOK { NSAlertFirstButtonReturn, 0, nullptr };

// An open panel's answer: the file or folder.
inline NSModalAnswer PickFile(std::filesystem::path file)
{
    return { NSModalResponseOK, 0, [file](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(file); } };
}

// The mapping dialog: the new table made from the source's columns, then
// OK; the source's name shown is noted.
inline NSModalAnswer IntoNewTable(std::string* source = nullptr)
{
    return Act([=](NSWindow* w) {
        if (source)
            *source = ControlText(w, 101);
        auto* target = NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(152));
        target->selectItemAtIndex(1);
        target->performClick(nullptr);
        CocoaPerformClick(w->contentView()->viewWithTag(1));
    });
}

}
