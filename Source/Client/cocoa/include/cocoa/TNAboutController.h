#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include <string>

class NSButton;
class NSTextField;
class NSView;

// The about panel: the about, credits and information texts one page at a
// time; the button of the page shown is the disabled one.
class TNAboutController : public TNDialogControllerMac {
    NS_DECLARE_CLASS(TNAboutController)
public:
    TNAboutController() = default;
    TNAboutController(std::string about, std::string credits, std::string info, std::string image);

    void windowDidLoad() override;
    void displayAbout(NSObject* sender);
    void displayCredits(NSObject* sender);
    void displayInfo(NSObject* sender);
    void closeAbout(NSObject* sender);
    // The close box: closes through closeAbout and answers false. Closing
    // the window any other way ends the run as well.
    bool windowShouldClose(NSObject* sender);

    const std::string& imageName() const { return mImage; }
    NSTextField* textField() const { return m_textField; }
    NSButton* aboutButton() const { return m_aboutButton; }
    NSButton* creditsButton() const { return m_creditsButton; }
    NSButton* infoButton() const { return m_infoButton; }
    // Closes the panel, also on Escape.
    NSButton* closeButton() const { return m_closeButton; }

    // Outlets, connected by the nib.
    void setAboutButton(NSObject* o);
    void setCreditsButton(NSObject* o);
    void setInfoButton(NSObject* o);
    void setCloseButton(NSObject* o);
    void setTextField(NSObject* o);
    void setImageField(NSObject* o) { m_imageField = NSDynamicCast<NSView>(o); }

private:
    void enableAllButtons();
    void show(const std::string& text, NSButton* button);

    std::string mAbout, mCredits, mInfo, mImage;
    NSButton* m_aboutButton = nullptr;
    NSButton* m_creditsButton = nullptr;
    NSButton* m_infoButton = nullptr;
    NSButton* m_closeButton = nullptr;
    NSTextField* m_textField = nullptr;
    NSView* m_imageField = nullptr;
};
