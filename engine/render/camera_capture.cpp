/*
 * Takes a still picture of a camera by drawing it at once into a temporary target, reading the
 * pixels back and, for the saving calls, writing them as a PNG. The component's methods find the
 * camera on their own object and pass its size and sample settings to the free functions, which do
 * the work. The camera's target is swapped only for the draw and the read. Failures are logged and
 * returned as false.
 */
#include "engine/render/camera_capture.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/file_system.h"
#include "engine/render/camera.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#include <cmath>

namespace engine {

bool captureCamera(Camera& camera, int width, int height, Texture& out, int samples) {
    // Read before the target is swapped, because pixelRect() would then report the new target's
    // size.
    const PixelRect viewport = camera.pixelRect();
    // Only 0 stands for the viewport's size; a negative side stays as it is and fails the range
    // check below.
    if (width == 0) width = int(std::lround(viewport.width));
    if (height == 0) height = int(std::lround(viewport.height));
    if (width < 1 || height < 1 || width > kMaxCaptureSide || height > kMaxCaptureSide) {
        log::errorf("CameraCapture: ", width, " x ", height, " pixels is not a picture size (1 .. ",
                    kMaxCaptureSide, " a side)");
        return false;
    }
    Renderer* renderer = camera.scene().service<Renderer>();
    if (!renderer) {
        log::errorf("CameraCapture: the scene of \"", camera.object().path(), "\" has no renderer");
        return false;
    }
    RenderTarget target(width, height, 24, samples);
    RenderTarget* before = camera.targetTexture();
    // While this target is set, aspect() follows the picture's size, so a 400 x 400 capture is
    // projected with aspect 1 whatever the screen's shape.
    camera.setTargetTexture(&target);
    renderer->renderCamera(camera.scene(), camera);
    const bool read = renderer->readPixels(target, {0, 0, float(width), float(height)}, out);
    // Put back before `read` is looked at, so a failed read restores it too.
    camera.setTargetTexture(before); // the target goes with this scope
    if (!read)
        log::errorf("CameraCapture: the view of \"", camera.object().path(), "\" could not be read back");
    return read;
}

bool saveCameraCapture(FileSystem& fs, Camera& camera, const std::string& path, int width, int height,
                       int samples) {
    Texture picture;
    // Nothing is written unless the capture succeeded. A failed capture logs its own reason first,
    // then the line below adds the path.
    if (!captureCamera(camera, width, height, picture, samples) || !writePng(fs, picture, path)) {
        log::errorf("CameraCapture: the view of \"", camera.object().path(), "\" is not saved in \"", path,
                    "\"");
        return false;
    }
    log::tracef("CameraCapture: saved \"", path, "\" (", picture.width, " x ", picture.height, ")");
    return true;
}

bool CameraCapture::capture(Texture& out) {
    Camera* camera = object().getComponent<Camera>();
    if (!camera) {
        log::errorf("CameraCapture: \"", object().path(), "\" has no camera");
        return false;
    }
    return captureCamera(*camera, width, height, out, samples);
}

bool CameraCapture::save(const std::string& path) {
    Camera* camera = object().getComponent<Camera>();
    FileSystem* fs = scene().service<FileSystem>();
    if (!camera || !fs) {
        // When both are missing, only the camera is named.
        log::errorf("CameraCapture: \"", object().path(), "\" has no ", !camera ? "camera" : "file layer",
                    " to save \"", path, "\" with");
        return false;
    }
    return saveCameraCapture(*fs, *camera, path, width, height, samples);
}

} // namespace engine
