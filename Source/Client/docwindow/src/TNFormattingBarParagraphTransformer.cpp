/*
 * Converts between a paragraph alignment number and the on or off state of one alignment button.
 * Four small subclasses fix the number, from 1 to 4, and are registered under their class names,
 * where ForAlignment finds them.
 */
#include "docwindow/TNFormattingBarParagraphTransformer.h"

#include "TNFormattingBarParagraphCenterTransformer.h"
#include "TNFormattingBarParagraphJustifyTransformer.h"
#include "TNFormattingBarParagraphLeftTransformer.h"
#include "TNFormattingBarParagraphRightTransformer.h"

#include "AppKit/NSNumber.h"

NS_DEFINE_CLASS(TNFormattingBarParagraphTransformer, NSValueTransformer, nullptr)

namespace {

// The table is indexed without a check, so alignment must be 1 to 4. Its order must match the
// numbers in the subclass constructors: 3 reads slot 2, the right transformer.
const NSClass* Classes(int alignment)
{
    static const NSClass* classes[] = { &TNFormattingBarParagraphLeftTransformer::Class(),
        &TNFormattingBarParagraphCenterTransformer::Class(), &TNFormattingBarParagraphRightTransformer::Class(),
        &TNFormattingBarParagraphJustifyTransformer::Class() };
    return classes[alignment - 1];
}

}

NSRef<NSObject> TNFormattingBarParagraphTransformer::transformedValue(NSObject* value) const
{
    if (!value)
        return {};
    // An object that is no number gives 0, while null gave null above. With the value 2, the
    // center transformer answers 1 and the others 0.
    auto* number = NSDynamicCast<NSNumber>(value);
    return NSNumber::numberWithInt(number && number->intValue() == m_alignment ? 1 : 0);
}

NSRef<NSObject> TNFormattingBarParagraphTransformer::reverseTransformedValue(NSObject* value) const
{
    if (!value)
        return {};
    // The content of value is ignored: even a 0 from a button just switched off gives this
    // button's alignment.
    return NSNumber::numberWithInt(m_alignment);
}

void TNFormattingBarParagraphTransformer::RegisterAll()
{
    for (int k = 1; k <= 4; ++k) {
        const NSClass& cls = *Classes(k);
        // Names already registered are skipped, so repeated calls keep the first instances.
        if (valueTransformerForName(cls.name()))
            continue;
        NSRef<NSObject> instance = cls.createInstance();
        setValueTransformerForName(NSRef<NSValueTransformer>(NSDynamicCast<NSValueTransformer>(instance.get())), cls.name());
    }
}

NSValueTransformer* TNFormattingBarParagraphTransformer::ForAlignment(int alignment)
{
    if (alignment < 1 || alignment > 4)
        return nullptr;
    RegisterAll();
    return valueTransformerForName(Classes(alignment)->name());
}
