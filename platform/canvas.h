#pragma once
// Drawing surfaces of the launcher: the visible surface of the main window and the
// off-screen canvases every frame is built on.
#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

using Color = std::uint32_t;  // COLORREF: red in the low byte

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

// A loaded picture (an icon or the background picture).
class Image {
public:
    virtual ~Image() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void resize(int width, int height) = 0;
    virtual void clear(Color background) = 0;
    virtual void fill_rect(const Rect& r, Color color) = 0;
    // Copies the whole canvas onto another one in one block (the visible surface shows it).
    virtual void copy_to(Canvas& target) const = 0;
};

}  // namespace korvane
