/*
 * Builds the about box's three texts from string resources and shows them in a modal window.
 * GetAboutTexts needs no window, so the texts can be had without opening the box.
 */
#include "app/AboutBox.h"

#include "app/TNCustomMenusDirector.h"
#include "cocoa/TNAboutController.h"
#include "framework/XResString.h"

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include "Plinth/ParamText.h"

#include <sys/utsname.h>

namespace {

constexpr int16_t kStrings = 329, kAboutText = 3170, kCredits = 3171, kSystemInfo = 3172;

// Fixed when the program is built.
constexpr const char* kVersion = TN_PRODUCT_VERSION;
constexpr const char* kReleaseDate = TN_RELEASE_DATE;
constexpr const char* kReleaseYear = TN_RELEASE_YEAR;

Vireo::unistring U(const std::string& s) { return Vireo::unistring::FromUTF8(s); }

}

std::string GetProductName() { return "Tablinum Nova Runtime"; }

std::string GetBackgroundImageName() { return "Runtime"; }

AboutTexts GetAboutTexts()
{
    AboutTexts texts;
    Vireo::unistring about = XGetResString(kStrings, kAboutText);
    // Fills the text in place. It runs before the menu set indicator is appended, so markers in
    // the indicator are not replaced.
    Vireo::Unicode::ParamText(about, U(GetProductName()), U(kVersion), U(kReleaseDate), U(kReleaseYear));
    // The director may not exist yet; the indicator is then empty and no blank line is added.
    const TNCustomMenusDirector* director = TNCustomMenusDirector::Existing();
    const Vireo::unistring indicator = director ? director->GetSplashScreenMenuSetIndicator() : Vireo::unistring();
    if (!indicator.empty())
        about += Vireo::unistring(u"\n\n") + indicator;
    texts.about = about.ToUTF8();
    texts.credits = XGetResString(kStrings, kCredits).ToUTF8();
    Vireo::unistring info = XGetResString(kStrings, kSystemInfo);
    utsname name {};
    // If uname fails, the resource text is used as loaded. The fourth value is empty, as there are
    // three to fill in.
    if (uname(&name) == 0)
        Vireo::Unicode::ParamText(info, U(name.sysname), U(name.release), U(name.machine), {});
    texts.info = info.ToUTF8();
    return texts;
}

void ShowAboutBox()
{
    const AboutTexts texts = GetAboutTexts();
    auto about = NSMake<TNAboutController>(texts.about, texts.credits, texts.info, GetBackgroundImageName());
    // Without a window there is nothing to run modally, so the call returns quietly.
    if (about->window())
        about->doModal();
}
