#pragma once

#include "DesignSurface/ContainerRenderer.h"

#include "Plinth/Error.h"

#include <functional>
#include <optional>

namespace Vireo {
class DBBinaryData;
}

// The desktop program's container renderer: EPS pictures through the view
// library's Ghostscript decoder (its own process, under -dSAFER), referenced
// files read as container values (an EPS by its preview), and file icons of
// the installed icon theme chosen by the file's MIME type.
class NovaContainerRenderer : public ContainerRenderer {
public:
    using ContainerRenderer::ContainerRenderer;

    // How a referenced file is read into a container value, and which stream
    // of a value previews an EPS; data entry installs them. Until then a
    // referenced file is decoded from its bytes.
    struct FileAccess {
        std::function<Vireo::Error(Vireo::DBBinaryData& out, const std::string& path)> load;
        std::function<void(const Vireo::DBBinaryData& data, Vireo::QuadChar& type, int& index)> previewStream;
    };
    static void SetFileAccess(FileAccess access);

    // The MIME type shared-mime-info gives a file name's extension; none
    // for an extension that is not 1 to 16 letters or digits or is not known.
    static std::optional<std::string> MimeTypeOfName(const std::string& name);
    // The icon theme's PNG for the MIME type at the pixel size: the type's
    // own icon, else its generic icon, else the generic file icon.
    static std::optional<std::string> IconPathForMimeType(const std::optional<std::string>& mime, int pixels);

    // Every picture the base can decode is drawn, in any window.
    bool CanImageBeRendered() const { return true; }
    // Sound and movies are not played in this build: nothing starts.
    bool PlayAV() { return false; }
    // Device pixels per point of the proxy's window; icons are made at that density.
    double GetScreenScale() const;

protected:
    std::unique_ptr<IImage> CreateByteBufferIImage(const std::vector<uint8_t>& bytes, Vireo::QuadChar type) const override;
    std::unique_ptr<IImage> CreateFileAtPathIImage(const std::string& path, Vireo::QuadChar type) override;
    // "SampleData", "sound_32x32" or "deferred_32x32" from the program's images.
    std::unique_ptr<IImage> CreateResourceIImage(ResourceType type, double size) override;
    std::unique_ptr<IImage> CreateIconIImage(const std::string& name, double size) override;
};
