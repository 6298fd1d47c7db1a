#pragma once

#include "AppKit/NSView.h"

#include <string>
#include <vector>

class NSTabView;

// One tab: a view of its own (its pane). In a window description a tab is
// a <view class="NSTabViewItem"> inside the tab view; its identifier is
// the tool-tip text, its label the title.
class NSTabViewItem : public NSView {
    NS_DECLARE_CLASS(NSTabViewItem)
public:
    const std::string& identifier() const { return m_identifier.empty() ? toolTip() : m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    NSView* view() { return this; }
    NSTabView* tabView() const;

private:
    std::string m_identifier;
    std::string m_label;
};

class NSTabViewDelegate {
public:
    virtual bool tabViewShouldSelectTabViewItem(NSTabView&, NSTabViewItem*) { return true; }
    virtual void tabViewWillSelectTabViewItem(NSTabView&, NSTabViewItem*) {}
    virtual void tabViewDidSelectTabViewItem(NSTabView&, NSTabViewItem*) {}

protected:
    ~NSTabViewDelegate() = default;
};

enum NSTabViewType { NSTopTabsBezelBorder = 0, NSNoTabsBezelBorder = 4 };

// Tabs over panes: its items are its NSTabViewItem subviews; only the
// selected one shows.
class NSTabView : public NSView {
    NS_DECLARE_CLASS(NSTabView)
public:
    std::vector<NSTabViewItem*> tabViewItems() const;
    NSInteger numberOfTabViewItems() const { return NSInteger(tabViewItems().size()); }
    NSTabViewItem* tabViewItemAtIndex(NSInteger index) const;
    NSInteger indexOfTabViewItemWithIdentifier(const std::string& identifier) const;
    NSTabViewItem* selectedTabViewItem() const;
    // Asks the delegate (should, will), switches, tells it (did).
    void selectTabViewItem(NSTabViewItem* item);
    void selectTabViewItemAtIndex(NSInteger index) { selectTabViewItem(tabViewItemAtIndex(index)); }
    void selectTabViewItemWithIdentifier(const std::string& identifier);

    NSTabViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(NSTabViewDelegate* delegate) { m_delegate = delegate; }
    NSTabViewType tabViewType() const { return m_type; }
    void setTabViewType(NSTabViewType type) { m_type = type; }

    void mouseDown(NSEvent& event) override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

    static constexpr double kTabHeight = 24;

private:
    void showOnly(NSTabViewItem* item);

    NSTabViewItem* m_selected = nullptr;
    NSTabViewDelegate* m_delegate = nullptr;
    NSTabViewType m_type = NSTopTabsBezelBorder;
};
