// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures kept on the X server and copied into one window there: a change on screen costs
// one small request, not a paint, an image upload and a wait for the server.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace kemuret::ui {

class X11Canvas {
public:
    // Null unless the application runs on X11 and the window takes 32-bit pixels in the
    // order QImage::Format_RGB32 keeps them; the caller then paints with Qt.
    static std::unique_ptr<X11Canvas> forWindow(std::uint32_t window);
    ~X11Canvas();
    X11Canvas(const X11Canvas&) = delete;
    X11Canvas& operator=(const X11Canvas&) = delete;

    // Uploads an image as a server pixmap (the pixels as they are) and returns its number.
    int add(const QImage& image);
    void clear();
    int count() const { return static_cast<int>(pixmaps_.size()); }

    // In device pixels: part `source` of picture `image` to `target` in the window.
    void copy(int image, const QRect& source, QPoint target);
    // Sends what was copied; nothing waits for an answer.
    void flush();

private:
    X11Canvas(xcb_connection_t* c, std::uint32_t window, std::uint32_t gc, std::uint8_t depth);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t gc_;
    std::uint8_t depth_;
    std::vector<std::uint32_t> pixmaps_;
};

}  // namespace kemuret::ui
