// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/paint/x11painter.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/paint/pictures.h"
#include "ui/paint/tilegrid.h"
#include "ui/widgets/panels.h"

namespace kemuret::ui {

namespace {

// Pictures kept on the X server and copied into one window there.
class X11Canvas {
public:
    // Null unless the application runs on X11 and the window takes 32-bit pixels in the
    // order QImage::Format_RGB32 keeps them.
    static std::unique_ptr<X11Canvas> forWindow(std::uint32_t window);
    ~X11Canvas();
    X11Canvas(const X11Canvas&) = delete;
    X11Canvas& operator=(const X11Canvas&) = delete;

    std::uint32_t window() const { return window_; }
    // Uploads an image as a server pixmap (the pixels as they are) and returns its number.
    int add(const QImage& image);
    void clear();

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

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// True when pixels of `visual` at `depth` are 32 bits in the order Format_RGB32 keeps in memory.
bool takesRgb32(xcb_connection_t* c, xcb_visualid_t visual, std::uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool fourBytes = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            fourBytes = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!fourBytes)
        return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            if (d.data->depth != depth)
                continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                           v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
        }
    return false;
}

std::unique_ptr<X11Canvas> X11Canvas::forWindow(std::uint32_t window)
{
    xcb_connection_t* c = x11Connection();
    if (!c || window == 0)
        return nullptr;
    // Two answers, once, when the window is first painted.
    auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const bool usable = attrs && geometry && takesRgb32(c, attrs->visual, geometry->depth);
    const std::uint8_t depth = geometry ? geometry->depth : 0;
    std::free(attrs);
    std::free(geometry);
    if (!usable)
        return nullptr;
    const std::uint32_t gc = xcb_generate_id(c);
    // No GraphicsExpose or NoExpose events for the copies: the sources are whole pixmaps.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return std::unique_ptr<X11Canvas>(new X11Canvas(c, window, gc, depth));
}

X11Canvas::X11Canvas(xcb_connection_t* c, std::uint32_t window, std::uint32_t gc, std::uint8_t depth)
    : connection_(c), window_(window), gc_(gc), depth_(depth)
{
}

X11Canvas::~X11Canvas()
{
    // The connection is Qt's; it outlives the widgets while the application runs.
    if (x11Connection() != connection_)
        return;
    clear();
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

int X11Canvas::add(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    // A scale so large that Qt could not make the image, or X could not size the pixmap.
    if (img.isNull() || img.width() > 0x7FFF || img.height() > 0x7FFF || img.bytesPerLine() <= 0)
        return -1;
    const auto w = static_cast<std::uint16_t>(img.width()), h = static_cast<std::uint16_t>(img.height());
    const std::uint32_t pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, depth_, pixmap, window_, w, h);
    // In bands of rows that fit into one request.
    const auto stride = static_cast<std::uint32_t>(img.bytesPerLine());
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(connection_) * 4 - 64;
    const int rows = std::max<int>(1, static_cast<int>(maxBytes / stride));
    for (int y = 0; y < h; y += rows) {
        const int n = std::min(rows, h - y);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc_, w, static_cast<std::uint16_t>(n),
                      0, static_cast<std::int16_t>(y), 0, depth_, stride * static_cast<std::uint32_t>(n),
                      img.constScanLine(y));
    }
    pixmaps_.push_back(pixmap);
    return static_cast<int>(pixmaps_.size()) - 1;
}

void X11Canvas::clear()
{
    for (const std::uint32_t p : pixmaps_) xcb_free_pixmap(connection_, p);
    pixmaps_.clear();
}

void X11Canvas::copy(int image, const QRect& source, QPoint target)
{
    xcb_copy_area(connection_, pixmaps_[static_cast<std::size_t>(image)], window_, gc_,
                  static_cast<std::int16_t>(source.x()), static_cast<std::int16_t>(source.y()),
                  static_cast<std::int16_t>(target.x()), static_cast<std::int16_t>(target.y()),
                  static_cast<std::uint16_t>(source.width()), static_cast<std::uint16_t>(source.height()));
}

void X11Canvas::flush()
{
    xcb_flush(connection_);
}

// The grid's cells as copies of the pictures on the server. The pictures are drawn by Qt,
// as the Qt painter draws them, at the device pixel ratio and size they were made for.
class X11Painter : public FieldPainter {
public:
    X11Painter(TileGrid& grid, std::unique_ptr<X11Canvas> canvas) : grid_(grid), canvas_(std::move(canvas)) {}

    void show(const ChangedCells& changed, bool) override
    {
        // A hidden grid is drawn whole when it is shown.
        if (!grid_.isVisible() || !ready())
            return;
        for (int i = 0; i < kCells; ++i)
            if (changed[static_cast<std::size_t>(i)])
                copyCell(i);
        canvas_->flush();
    }

    void paint(const QRegion& region) override;
    bool drawsOnWindow() const override { return true; }

private:
    bool ready();
    void copyCell(int index);

    TileGrid& grid_;
    std::unique_ptr<X11Canvas> canvas_;
    qreal ratio_ = 0;
    QSize size_;
};

bool X11Painter::ready()
{
    const auto window = static_cast<std::uint32_t>(grid_.winId());
    const qreal ratio = grid_.devicePixelRatioF();
    if (canvas_ && canvas_->window() == window && ratio_ == ratio && size_ == grid_.size())
        return true;
    if (!canvas_ || canvas_->window() != window) {
        // The grid got a new window: the same server, so the same pixels.
        canvas_ = X11Canvas::forWindow(window);
        if (!canvas_) {
            qWarning("kemuret: the field's new window takes no pictures from the server");
            return false;
        }
    }
    canvas_->clear();
    ratio_ = ratio;
    size_ = grid_.size();
    // Drawn by Qt as the Qt painter draws them, into images of the device's pixels.
    auto image = [ratio](QSize logical) {
        // X takes no drawable past 32767 pixels: such an image is not even asked of Qt.
        const QSize device = (QSizeF(logical) * ratio).toSize();
        if (device.width() > 0x7FFF || device.height() > 0x7FFF)
            return QImage();
        QImage img(device, QImage::Format_RGB32);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::black);
        return img;
    };
    bool all = true;
    for (int id = 0; id < kPictureCount; ++id) {
        QImage img = image(QSize(20, 20));
        if (!img.isNull())
            QPainter(&img).drawPixmap(0, 0, picture(static_cast<Picture>(id)));
        all = canvas_->add(img) >= 0 && all;
    }
    QImage frame = image(size_);
    if (!frame.isNull()) {
        QPainter p(&frame);
        drawSunkenBorder(p, grid_.rect());
    }
    all = canvas_->add(frame) >= 0 && all;  // number kPictureCount
    if (!all) {
        // Nothing is drawn rather than pictures that are missing.
        canvas_->clear();
        ratio_ = 0;
        qWarning("kemuret: the field's pictures are too large for the server at this scale");
    }
    return all;
}

void X11Painter::copyCell(int index)
{
    const QRect r = grid_.cellRect(index);
    const QSize device = (QSizeF(r.size()) * ratio_).toSize();
    canvas_->copy(pictureId(grid_.cell(index)), QRect(QPoint(0, 0), device),
                  (QPointF(r.topLeft()) * ratio_).toPoint());
}

void X11Painter::paint(const QRegion& region)
{
    if (!ready())
        return;
    const qreal ratio = ratio_;
    auto device = [ratio](const QRect& r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    const QRect cells = grid_.cellsRect();
    const int inset = grid_.inset();
    for (const QRect& r : region - cells) {
        const QRect d = device(r);
        canvas_->copy(kPictureCount, d, d.topLeft());
    }
    ChangedCells done{};
    for (const QRect& r : region) {
        const QRect hit = r & cells;
        if (hit.isEmpty())
            continue;
        for (int y = (hit.top() - inset) / 20; y <= (hit.bottom() - inset) / 20; ++y)
            for (int x = (hit.left() - inset) / 20; x <= (hit.right() - inset) / 20; ++x) {
                const int i = cellIndex(x, y);
                if (!done[static_cast<std::size_t>(i)]) {
                    done[static_cast<std::size_t>(i)] = true;
                    copyCell(i);
                }
            }
    }
    canvas_->flush();
}

}  // namespace

std::unique_ptr<FieldPainter> x11Painter(TileGrid& grid)
{
    auto canvas = X11Canvas::forWindow(static_cast<std::uint32_t>(grid.winId()));
    if (!canvas)
        return nullptr;
    return std::make_unique<X11Painter>(grid, std::move(canvas));
}

}  // namespace kemuret::ui
