#pragma once

#include "docwindow/TNFormattingBarParagraphTransformer.h"

// The state of the bar's left alignment button.
class TNFormattingBarParagraphLeftTransformer : public TNFormattingBarParagraphTransformer {
    NS_DECLARE_CLASS(TNFormattingBarParagraphLeftTransformer)
public:
    TNFormattingBarParagraphLeftTransformer() : TNFormattingBarParagraphTransformer(1) {}
};
