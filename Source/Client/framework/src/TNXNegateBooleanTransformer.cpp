#include "framework/TNXNegateBooleanTransformer.h"

NS_DEFINE_CLASS_FACTORY(TNXNegateBooleanTransformer, NSValueTransformer, nullptr)
