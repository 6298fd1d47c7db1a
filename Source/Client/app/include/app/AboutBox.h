#pragma once

#include <string>

// The about box, shown modally; the caller guards against re-entry.
void ShowAboutBox();
std::string GetProductName();
std::string GetBackgroundImageName();

// The three pages of the about box.
struct AboutTexts {
    std::string about, credits, info;
};
AboutTexts GetAboutTexts();
