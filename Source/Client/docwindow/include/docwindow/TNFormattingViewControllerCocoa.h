#pragma once

#include "docwindow/TNFormattingView.h"

#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSObject.h"
#include "AppKit/NSPopUpButton.h"
#include "Plinth/CommandIds.h"

#include <string>
#include <vector>

class NSWindow;
class TNDocWindow;
class TNPropertyModelMac;

// The formatting bar's controller: loads the bar from its nib, keeps the
// size and line-thickness pop-ups in step with the selection, sends the
// controls' changes to the window's property model and shows the shape
// controls only in layout mode.
class TNFormattingViewControllerCocoa : public NSObject, public NSKeyValueObservable, public TNFormattingViewDelegate {
    NS_DECLARE_CLASS(TNFormattingViewControllerCocoa)
public:
    // Tags of the bar's controls in the nib; the style and alignment
    // buttons carry their command.
    enum Tag : NSInteger {
        kFontFamilyTag = 1,
        kTextSizeTag = 2,
        kLineStyleTag = 3,
        kLineThicknessTag = 4,
        kStyleBoldTag = cmd::kBold,
        kStyleItalicTag = cmd::kItalic,
        kStyleUnderlineTag = cmd::kUnderline,
        kStyleHighlightTag = cmd::kHighlight,
        kAlignLeftTag = cmd::kAlignLeft,
        kAlignCenterTag = cmd::kAlignCentre,
        kAlignRightTag = cmd::kAlignRight,
        kAlignJustifyTag = cmd::kJustify,
    };
    static constexpr int kStandardSizeCount = 13;
    static constexpr NSInteger kHairlineTag = -1, kCustomThicknessTag = -2;

    TNFormattingViewControllerCocoa() = default;
    ~TNFormattingViewControllerCocoa() override;
    // Loads the nib "FormattingBar"; null when it cannot be loaded.
    static NSRef<TNFormattingViewControllerCocoa> initWithPropertyModel(TNPropertyModelMac* model, TNDocWindow* window);

    TNFormattingView* view() const { return m_bar.get(); }
    TNFormattingView* formattingBar() const { return m_bar.get(); }
    NSPopUpButton* textSizePopup() const { return m_textSize; }
    NSPopUpButton* lineThicknessPopup() const { return m_lineThickness; }
    NSPopUpButton* fontFamilyButton() const { return m_fontFamily; }
    TNPropertyModelMac* propertyModel() const { return m_model; }
    // The tags of the thickness items, in order: points, -1 hairline, -2 custom.
    const std::vector<NSInteger>& lineThicknessTags() const { return m_thicknessTags; }

    bool shouldHideShapeFormatControls() const { return m_hideShape; }
    void setShouldHideShapeFormatControls(bool hide);
    bool shouldHideCustomLineThickness() const { return m_hideCustomThickness; }
    void setShouldHideCustomLineThickness(bool hide);

    void awakeFromNib();
    void disconnect();
    void formattingViewUserModeChanged(TNFormattingView* view) override;
    void observeValueForKeyPath(const std::string& path);
    // The window became or stopped being the main window: the bar's colours follow.
    void mainStatusDidChange(NSWindow* window);

    void onLineThickness(NSObject* sender);
    void onAlignment(NSObject* sender);
    void executeMenuCommand(NSObject* sender);
    void onTextSize(NSObject* sender);
    void onFontFamily(NSObject* sender);
    // The families the font pop-up offers; set by tests, else the font menu's.
    static void SetFontFamilies(std::vector<std::string> families);

private:
    void ShowTextSize();
    void ShowLineThickness();
    void ShowFont();
    void ShowStyles();
    void FillFontFamilies();
    void ApplyShapeHiding();

    NSRef<TNFormattingView> m_bar;
    NSRef<NSObject> m_nibWindow;
    TNPropertyModelMac* m_model = nullptr;
    TNDocWindow* m_window = nullptr;
    NSPopUpButton* m_textSize = nullptr;
    NSPopUpButton* m_lineThickness = nullptr;
    NSPopUpButton* m_fontFamily = nullptr;
    NSPopUpButton* m_lineStyle = nullptr;
    std::vector<NSInteger> m_thicknessTags;
    std::vector<int> m_tokens;
    bool m_hideShape = true;
    bool m_hideCustomThickness = true;
    bool m_familiesFilled = false;
};
