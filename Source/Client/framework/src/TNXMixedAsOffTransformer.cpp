#include "framework/TNXMixedAsOffTransformer.h"

NS_DEFINE_CLASS_FACTORY(TNXMixedAsOffTransformer, NSValueTransformer, nullptr)
