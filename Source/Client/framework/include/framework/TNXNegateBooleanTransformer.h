#pragma once

#include "AppKit/NSValueTransformer.h"

inline constexpr char TNXNegateBooleanTransformerName[] = "TNXNegateBooleanTransformer";

// Shows a check box the other way round: 0 becomes 1, anything else 0; the
// mixed state (-1) stays. The same mapping serves both directions.
class TNXNegateBooleanTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNXNegateBooleanTransformer)
public:
    NSRef<NSObject> transformedValue(NSObject* value) const override;
    bool allowsReverseTransformation() const override { return true; }
    NSRef<NSObject> reverseTransformedValue(NSObject* value) const override { return transformedValue(value); }
};
