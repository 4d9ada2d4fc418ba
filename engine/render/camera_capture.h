#pragma once
// Saves what a camera sees as a PNG file: the camera draws once, now, into an off-screen target of the
// chosen size (its own target is put back afterwards), the picture is read back and written through the
// file layer, atomically (a failed write leaves an older file in place). A developer tool: put it on a
// camera's object and call `save`; the free functions do the same for any camera.

#include "engine/core/component.h"

#include <string>

namespace engine {

class Camera;
class FileSystem;
struct Texture;

// Larger pictures than this on a side are refused (no device draws them, and the memory would be wasted).
inline constexpr int kMaxCaptureSide = 8192;

class CameraCapture final : public Component {
public:
    int width = 0;   // 0: the camera's viewport width
    int height = 0;  // 0: its viewport height
    int samples = 1; // more smooths the edges (the device may offer fewer)

    // The view of the camera on this object into `out`; false with an error line when there is no
    // camera here or it cannot draw (see captureCamera).
    bool capture(Texture& out);
    // The view written as a PNG at `path` through the scene's file layer; false with an error line.
    bool save(const std::string& path);
};

// The camera's view at width x height pixels (0: its viewport's size) into `out`, rows from the top.
// False with an error line when the size is out of range, the scene has no renderer or reading fails.
bool captureCamera(Camera& camera, int width, int height, Texture& out, int samples = 1);
// captureCamera written as a PNG at `path` through `fs`.
bool saveCameraCapture(FileSystem& fs, Camera& camera, const std::string& path, int width = 0, int height = 0,
                       int samples = 1);

} // namespace engine
