/*
 * Builds a temporary resource folder that mirrors the real one through symlinks, with one nib
 * written from the text held here, and names that folder in TN_RESOURCE_DIR. The nibs folder is
 * made for real and filled link by link, so that a single file in it can differ.
 */
#include "CanvasNib.h"

#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace tn::test {

namespace {

// The id of a dialog whose nib the canvas replaces.
constexpr unsigned kCanvasTemplate = 5517;
constexpr const char* kCanvasNibName = "IDD_COLUMN_WIDTH.xml";

// A nested view's place counts from its box: the view tagged 10, at (10, 10) in a box at (10, 50),
// lies at (20, 60) in the window.
constexpr const char* kCanvasNib = R"(<?xml version="1.0" encoding="UTF-8"?>
<nib>
  <window name="IDD_COLUMN_WIDTH" class="MFWindow" title="Canvas" x="200" y="400" width="300" height="160">
    <view class="MFBox" tooltip="12" x="10" y="50" width="280" height="100">
      <view class="MFView" tooltip="10" x="10" y="10" width="120" height="80"/>
      <view class="MFTextView" tooltip="20" title="a note" x="140" y="10" width="130" height="80"/>
    </view>
    <view class="MFCancelButton" tag="2" title="Cancel" x="100" y="12" width="90" height="28"/>
    <view class="NSButton" tag="1" title="OK" x="200" y="12" width="90" height="28"/>
  </window>
</nib>
)";

// The project's resources linked one by one, the canvas in place of the
// nib of its template id.
std::unique_ptr<TempDir> MakeOverlay()
{
    namespace fs = std::filesystem;
    const fs::path real = ResourceDir();
    auto overlay = std::make_unique<TempDir>();
    // Were nibs linked here as well, the canvas written below would land in the project's own
    // folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "nibs")
            fs::create_directory_symlink(entry.path(), overlay->path() / entry.path().filename());
    const fs::path nibs = overlay->path() / "nibs";
    fs::create_directory(nibs);
    for (const fs::directory_entry& entry : fs::directory_iterator(real / "nibs"))
        if (entry.path().filename() != kCanvasNibName)
            fs::create_symlink(entry.path(), nibs / entry.path().filename());
    // This name was skipped above because opening a link for writing would follow it and overwrite
    // the project's nib.
    std::ofstream(nibs / kCanvasNibName) << kCanvasNib;
    return overlay;
}

}

unsigned CanvasTemplateId()
{
    // Built on the first call and kept until the process ends, since the environment goes on
    // naming its path.
    static const std::unique_ptr<TempDir> overlay = MakeOverlay();
    if (setenv("TN_RESOURCE_DIR", overlay->path().c_str(), 1) != 0)
        throw std::runtime_error("cannot name the canvas resources");
    return kCanvasTemplate;
}

}
