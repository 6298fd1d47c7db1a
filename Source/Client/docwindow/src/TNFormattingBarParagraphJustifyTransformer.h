#pragma once

#include "docwindow/TNFormattingBarParagraphTransformer.h"

// The state of the bar's justify alignment button.
class TNFormattingBarParagraphJustifyTransformer : public TNFormattingBarParagraphTransformer {
    NS_DECLARE_CLASS(TNFormattingBarParagraphJustifyTransformer)
public:
    TNFormattingBarParagraphJustifyTransformer() : TNFormattingBarParagraphTransformer(4) {}
};
