#pragma once

#include "AppKit/NSValueTransformer.h"

// Turns the paragraph alignment (1 left, 2 centre, 3 right, 4 justify) into
// the on or off state of one alignment button, and any state back into the
// button's own alignment. One subclass per button, registered by its name.
class TNFormattingBarParagraphTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNFormattingBarParagraphTransformer)
public:
    explicit TNFormattingBarParagraphTransformer(int alignment = 1) : m_alignment(alignment) {}

    NSRef<NSObject> transformedValue(NSObject* value) const override;
    bool allowsReverseTransformation() const override { return true; }
    NSRef<NSObject> reverseTransformedValue(NSObject* value) const override;
    int alignment() const { return m_alignment; }

    // Registers the four subclasses under their class names.
    static void RegisterAll();
    // The registered transformer of alignment 1 to 4.
    static NSValueTransformer* ForAlignment(int alignment);

private:
    int m_alignment;
};
