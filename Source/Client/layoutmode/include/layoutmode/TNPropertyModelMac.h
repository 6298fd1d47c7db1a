#pragma once

#include "layoutmode/PropBase.h"

#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSObject.h"
#include "Plinth/NotificationSubject.h"

#include <optional>
#include <string>

class DSDocWindow;
class Prop;

// The key-value face of a window's selection properties: "<Name>.value"
// for each property ("TextSize.value", "LineThickness.value", ...). A value
// is a number, nil while the property does not apply, and for a mixed
// selection nil for the text size and "-" otherwise.
class TNPropertyModelMac : public NSObject, public NSKeyValueObservable, public Vireo::NotificationObserver {
    NS_DECLARE_CLASS(TNPropertyModelMac)
public:
    TNPropertyModelMac() = default;
    ~TNPropertyModelMac() override;

    // Nil detaches the model from its window.
    void setDocWindow(DSDocWindow* window);
    DSDocWindow* docWindow() const { return m_window; }

    NSRef<NSObject> valueForKeyPath(const std::string& path) const;
    // Gives a number to the property; false for an unknown path or no number.
    bool setValueForKeyPath(NSObject* value, const std::string& path);

    // "TextSize.value" for PropBase::kTextSize.
    static std::string KeyPathOf(PropBase::Key key);
    static std::optional<PropBase::Key> KeyOf(const std::string& path);

    void Update(Vireo::NotificationSubject* subject, void* data) override;

private:
    Prop* PropOf(PropBase::Key key) const;
    void Listen(bool on);

    DSDocWindow* m_window = nullptr;
};
