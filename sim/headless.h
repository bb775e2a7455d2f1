// A screen without a display: an EGL context on Mesa's software renderer, drawing into a
// framebuffer object of the screen's size.
#pragma once

#include <string>

namespace sim {

class HeadlessScreen {
public:
    HeadlessScreen() = default;
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;
    ~HeadlessScreen();

    // Makes the context current with the framebuffer bound; false with the reason otherwise.
    bool open(int width, int height, std::string& error);
    // "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 (Compatibility Profile) Mesa 22.3.6"
    std::string describe() const;

private:
    void* display = nullptr; // EGLDisplay
    void* context = nullptr; // EGLContext
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depth = 0;
};

} // namespace sim
