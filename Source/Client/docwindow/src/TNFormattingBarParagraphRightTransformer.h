#pragma once

#include "docwindow/TNFormattingBarParagraphTransformer.h"

// The state of the bar's right alignment button.
class TNFormattingBarParagraphRightTransformer : public TNFormattingBarParagraphTransformer {
    NS_DECLARE_CLASS(TNFormattingBarParagraphRightTransformer)
public:
    TNFormattingBarParagraphRightTransformer() : TNFormattingBarParagraphTransformer(3) {}
};
