#pragma once

#include <memory>

class IImageCacheEntryDelegate;
class ImageCacheEntry;

// Builds the image-cache entry of a box from what its delegate answers: a
// view entry when its fill, border and centre allow stretching, else none
// (the view then takes the view system's default entry).
class ImageCacheEntryBuilder {
public:
    explicit ImageCacheEntryBuilder(IImageCacheEntryDelegate& delegate) : m_delegate(delegate) {}

    std::unique_ptr<ImageCacheEntry> CreateImageCacheEntry();

private:
    IImageCacheEntryDelegate& m_delegate;
};
