#include "framework/TNXPointSizetoStringTransformer.h"

NS_DEFINE_CLASS_FACTORY(TNXPointSizetoStringTransformer, NSValueTransformer, nullptr)
