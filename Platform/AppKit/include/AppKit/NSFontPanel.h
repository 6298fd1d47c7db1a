#pragma once

#include "AppKit/NSFont.h"
#include "AppKit/NSPanel.h"

#include <memory>
#include <string>
#include <vector>

// The shared font panel: lists of the installed families, the chosen
// family's faces and the standard sizes, and a size field above the sizes
// where any size from 1 to kMaximumSize points is typed (Return takes it).
// A choice in a list or a typed size tells the font manager, which sends
// its action. Each list scrolls (the wheel, or to
// the row the panel selects). The delegate's validModesForFontPanel
// (face, size, collection bits) hides the lists it does not allow; the
// family list is the collection's. Escape or Close orders it out.
class NSTableView;
class NSTextField;

class NSFontPanel : public NSPanel {
    NS_DECLARE_CLASS(NSFontPanel)
public:
    enum : NSInteger { kFamilyListTag = 1, kFaceListTag = 2, kSizeListTag = 3, kSizeFieldTag = 4 };
    static constexpr double kMaximumSize = 1638;

    // What the delegate tells the panel.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual NSUInteger validModesForFontPanel(NSFontPanel& panel) = 0;
    };

    static NSFontPanel* sharedFontPanel();
    static bool sharedFontPanelExists();

    NSFontPanel();
    ~NSFontPanel() override;

    // Selects the font's family, face and size in the lists; a family that
    // is not installed selects none.
    void setPanelFont(const NSFont& font, bool isMultiple);
    // The font with what the lists choose put in.
    NSRef<NSFont> panelConvertFont(const NSFont& font) const;

    Delegate* delegate() const { return m_delegate; }
    void setDelegate(Delegate* delegate);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool worksWhenModal() const override { return m_worksWhenModal; }
    void setWorksWhenModal(bool works) { m_worksWhenModal = works; }
    // Asks the delegate again for what the panel offers.
    void reloadDefaultFontFamilies();

    NSTableView* familyList() const { return m_lists[0]; }
    NSTableView* faceList() const { return m_lists[1]; }
    NSTableView* sizeList() const { return m_lists[2]; }
    NSTextField* sizeField() const { return m_sizeField; }
    const std::vector<std::string>& families() const { return m_families; }
    const std::vector<std::string>& faces() const { return m_faces; }
    static const std::vector<double>& standardSizes();

    void keyDown(NSEvent& event) override;

private:
    class Lists;
    friend class Lists;
    void listSelectionDidChange(NSTableView& table);
    void reloadList(NSTableView* list);
    void scrollListToRow(NSTableView* list, NSInteger row);
    // The size field's text as the size, when it is one; else the field
    // shows the size chosen again.
    void takeTypedSize();
    void showSize(double size);
    void fillFaces(const std::string& face);
    void selectRow(NSTableView* list, NSInteger row);
    std::string chosenFamily() const;
    std::string chosenFace() const;
    double chosenSize() const;

    std::unique_ptr<Lists> m_source;
    NSTableView* m_lists[3] = {};
    NSTextField* m_sizeField = nullptr;
    // A typed size, which the size list's choice replaces; 0 for none.
    double m_typedSize = 0;
    std::vector<std::string> m_families;
    std::vector<std::string> m_faces;
    Delegate* m_delegate = nullptr;
    bool m_enabled = true;
    bool m_worksWhenModal = false;
    bool m_filling = false;
};
