#pragma once

#include "layoutmode/PropBase.h"

#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSObject.h"
#include "Plinth/NotificationSubject.h"

#include <string>

class DSDocWindow;
class PropGroupBase;

// The key-value face of the inspector properties: "<Key>.<attribute>" with
// the attributes "value", "noMixedValue", "isEnabled", "minValue" and
// "maxValue". The key is looked up in the selection's properties, then in
// the window's. Without a window the model works on the inspector's
// proxies, with one on that window's own groups. A value is nil while the
// property does not apply, and for a mixed selection nil for the text size
// and "-" otherwise.
class TNPropertyModelMac : public NSObject, public NSKeyValueObservable, public Vireo::NotificationObserver {
    NS_DECLARE_CLASS(TNPropertyModelMac)
public:
    TNPropertyModelMac();
    ~TNPropertyModelMac() override;

    // Nil goes back to the proxies.
    void setDocWindow(DSDocWindow* window);
    DSDocWindow* docWindow() const { return m_window; }

    NSRef<NSObject> valueForKeyPath(const std::string& path) const;
    // False for an unknown path or a value of the wrong kind.
    bool setValueForKeyPath(NSObject* value, const std::string& path);

    // "TextSize.value" for PropBase::kTextSize.
    static std::string KeyPathOf(PropBase::Key key);

    void Update(Vireo::NotificationSubject* subject, void* data) override;

private:
    PropBase* Find(const std::string& key) const;
    void Listen(bool on);
    PropGroupBase* SelectionGroup() const;
    PropGroupBase* WindowGroup() const;

    DSDocWindow* m_window = nullptr;
};
