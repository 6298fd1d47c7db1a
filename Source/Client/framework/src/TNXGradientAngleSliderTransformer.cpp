#include "framework/TNXGradientAngleSliderTransformer.h"

NS_DEFINE_CLASS_FACTORY(TNXGradientAngleSliderTransformer, NSValueTransformer, nullptr)
