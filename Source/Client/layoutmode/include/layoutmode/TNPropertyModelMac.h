#pragma once

#include "layoutmode/PropBase.h"

#include "AppKit/NSArray.h"
#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSObject.h"
#include "Plinth/NotificationSubject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DSDocWindow;
class TNDocWindow;
class NSIndexSet;
class PropGroupBase;

// The key-value face of the inspector properties. A path "<Key>.<aspect>"
// names a property (looked up in the selection's group, then the window's)
// and one of the aspects "value", "noMixedValue", "isEnabled", "minValue"
// and "maxValue"; a path without a dot is a plain key of the model
// ("fontList", "tabInfos", ...). "value" reads NSMultipleValuesMarker()
// while the property is mixed; "noMixedValue" reads the value itself.
// Without a window the model works on the inspector's proxies, with one on
// that window's own groups. Writes are checked: the marker, numbers that
// are no number or lie outside the property's type, and the texts that
// only the calculation dialog sets change nothing.
class TNPropertyModelMac : public NSObject, public NSKeyValueObservable, public Vireo::NotificationObserver {
    NS_DECLARE_CLASS(TNPropertyModelMac)
public:
    TNPropertyModelMac();
    ~TNPropertyModelMac() override;

    // A model bound to the window (nil: to the proxies).
    static NSRef<TNPropertyModelMac> initWithDocWindow(DSDocWindow* window);
    // Stops announcing changes; the model still answers key paths.
    void disconnectFromModel();
    bool isConnected() const { return m_connected; }

    // Nil goes back to the proxies.
    void setDocWindow(DSDocWindow* window);
    DSDocWindow* docWindow() const { return m_window; }

    NSRef<NSObject> valueForKeyPath(const std::string& path) const;
    // False when nothing was stored: an unknown path, an aspect that is not
    // written, a value of the wrong kind or out of range, the marker.
    bool setValueForKeyPath(NSObject* value, const std::string& path);
    // May replace the value (clamped sizes, a mixed check box, a cleared
    // mixed field); true unless the plain key's own check refuses it.
    bool validateValueForKeyPath(NSRef<NSObject>& value, const std::string& path, std::string* error = nullptr);
    // Plain keys the model does not have read as nil.
    NSRef<NSObject> valueForUndefinedKey(const std::string& key) const;

    // Bindings through NSObservedBindings: a key with a dot is a key path.
    NSRef<NSObject> valueForKey(const std::string& key) override;
    bool validateValueForKey(NSRef<NSObject>& value, const std::string& key, std::string* error) override;
    // "<Key>.<aspect>" changes with "<Key>"; the font index and style list
    // with "TextFont.value"; the tab rows and what they allow with "PgfTabStops".
    std::vector<std::string> keyPathsForValuesAffectingValueForKey(const std::string& key) const override;

    // "TextSize.value" for PropBase::kTextSize.
    static std::string KeyPathOf(PropBase::Key key);

    // Announces a change of the property under its name ("TextSize").
    void update(PropBase& prop);
    void Update(Vireo::NotificationSubject* subject, void* data) override;
    bool processingChange() const { return m_processingChange; }
    void setProcessingChange(bool processing) { m_processingChange = processing; }

    PropGroupBase* selectionPropMgr() const { return SelectionGroup(); }
    PropGroupBase* docWindowPropMgr() const { return WindowGroup(); }

    // Tab stops of the selection: one dictionary per stop with "position",
    // "type", "fillChar" and "alignChar"; empty while they are mixed.
    NSArray* tabInfos() const { return m_tabInfos.get(); }
    void setTabInfos(NSRef<NSArray> tabs);
    void repopulateTabInfos();
    // False, storing nothing, when a row is no tab stop.
    bool applyTabInfoProperty(const NSArray& tabs);
    bool canAddNewTab() const;
    float nextNewTabValue() const;
    void addTabInfo();
    void removeTabInfoAtArrangedIndexes(const NSIndexSet& indexes);
    bool isAlignCharEnabledForIndex(size_t index) const;
    // The key the rows are kept in order by.
    static std::string tabSortKey() { return "position"; }
    // How the tab-stop rows are ordered: by position, ascending.
    static NSRef<NSArray> tabDescriptors();
    static const std::vector<std::string>& tabInfoKeys();

    // The font pop-ups: family names, the styles of the family shown, and
    // the indexes of the selection's font (-1 while mixed or unknown).
    // Runs when the installed fonts change.
    void rebuildFontList();
    NSRef<NSArray> fontList() const;
    NSRef<NSArray> fontStyleList() const;
    long textFontIndex() const;
    void setTextFontIndex(long index);
    long textStyleIndex() const;
    void setTextStyleIndex(long index);
    // The weight and slant a style of a family names, as the bold and
    // italic face bits; none for a style an object cannot show (narrowed,
    // lighter, heavier).
    static std::optional<uint16_t> FaceOfStyle(const std::string& style);

    // Whether the key is among the value lists of the window's file.
    bool doesValueListExist(uint64_t serialKey) const;

    const std::string& notationSectionTitle() const { return m_notationSectionTitle; }
    void setNotationSectionTitle(std::string title) { m_notationSectionTitle = std::move(title); }

protected:
    bool storeValueForKey(const NSRef<NSObject>& value, const std::string& key) override;

private:
    PropBase* Find(const std::string& key) const;
    void Listen(bool on);
    PropGroupBase* SelectionGroup() const;
    PropGroupBase* WindowGroup() const;
    NSRef<NSObject> ValueOf(const PropBase& prop) const;
    bool Store(PropBase& prop, NSObject* value);
    bool TextControlsEnabled() const;
    bool NoSelectedValue(const PropBase& prop) const;
    const TNDocWindow* FontWindow() const;
    // The list's index of the file's font the selection has; -1 when
    // mixed or not installed.
    long FamilyIndex() const;
    std::optional<uint16_t> ShownFace() const;

    DSDocWindow* m_window = nullptr;
    bool m_connected = true;
    NSRef<NSObject> m_activeObserver;
    bool m_processingChange = false;
    NSRef<NSArray> m_tabInfos;
    std::string m_notationSectionTitle;
};
