#pragma once

#include "AppKit/NSImage.h"

#include <optional>
#include <string>
#include <vector>

// The image name ("IDB_…") of an image id; none for ids without one.
std::optional<std::string> MapIDtoImageName(int imageId);

// One named bundle image, loaded on first use. Copies share the image.
class CMacImage {
public:
    explicit CMacImage(std::string name = {}) : m_name(std::move(name)) {}
    const std::string& GetName() const { return m_name; }
    // Null for an empty name or a missing image (tried again next time).
    NSImage* GetImage() const;

private:
    std::string m_name;
    mutable NSRef<NSImage> m_image;
};

// The images a list control shows in its rows, by index.
class CMacImageList {
public:
    CMacImageList() { m_images.reserve(8); }
    bool Create(int, int, int, int, int, signed char) { return true; }
    int Add(int imageId);
    int SpecialCaseMultipleImages(int imageId);
    NSImage* GetNSImage(int index) const { return m_images.at(size_t(index)).GetImage(); }
    int GetImageCount() const { return int(m_images.size()); }
    const std::string& GetImageName(int index) const { return m_images.at(size_t(index)).GetName(); }
    void Detach() { m_images.clear(); }

    // The one list of every reorderable list: the drag grip (image 1510)
    // at index 0; null when it could not be made.
    static CMacImageList* GetReorderImages();

private:
    std::vector<CMacImage> m_images;
};
