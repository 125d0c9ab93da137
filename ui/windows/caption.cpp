// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/caption.h"

#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace kemuret::ui {

namespace {

// Gives a window its own caption bar on Wayland and lets the bar act for the missing frame. The
// static give reads the window's flags, removes the frame, makes room at the top and installs the
// bar as an event filter on the window, so the bar follows its width and active state. Painting
// and mouse handling take their places from the same buttonRect, so a button is hit where it is
// drawn. A press only remembers the button; the release acts.
constexpr int kHeight = 24;
constexpr int kButton = 18;
constexpr int kGap = 4;

// The buttons a window manager shows for these flags, as Qt asks for them on X11.
int buttonsOf(Qt::WindowFlags flags)
{
    if (!(flags & Qt::CustomizeWindowHint)) {
        // Qt::Dialog includes the Qt::Window bit, so the type is masked out and compared whole; a
        // plain bit test would match ordinary windows too.
        const bool dialog = (flags & Qt::WindowType_Mask) == Qt::Dialog;
        return dialog ? Caption::Close : Caption::Minimise | Caption::Maximise | Caption::Close;
    }
    // With the customise hint only the buttons named in the flags count, so a window that asks for
    // just a title gets 0 and a bar without buttons.
    int b = 0;
    if (flags & Qt::WindowMinimizeButtonHint)
        b |= Caption::Minimise;
    if (flags & Qt::WindowMaximizeButtonHint)
        b |= Caption::Maximise;
    if (flags & Qt::WindowCloseButtonHint)
        b |= Caption::Close;
    return b;
}

}  // namespace

void Caption::give(QWidget* window)
{
    // A window that already has a bar is left alone, so a second call does not add the height
    // twice.
    if (QGuiApplication::platformName() != QLatin1String("wayland") || of(window))
        return;
    // Has to be read first: the next statement strips the button hints from the flags.
    const int buttons = buttonsOf(window->windowFlags());
    // Qt drops the frameless hint again from a window that asks for buttons.
    window->setWindowFlags(
        (window->windowFlags() &
         ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)) |
        Qt::FramelessWindowHint);
    auto* bar = new Caption(window, buttons);
    if (QLayout* layout = window->layout()) {
        // Laid out: the layout leaves the bar its room.
        QMargins m = window->contentsMargins();
        m.setTop(m.top() + kHeight);
        window->setContentsMargins(m);
        layout->invalidate();
    } else {
        // Placed by hand: everything moves into a body below the bar, where its places hold.
        auto* body = new QWidget(window);
        body->setObjectName(QStringLiteral("CaptionBody"));
        body->setAutoFillBackground(window->autoFillBackground());
        // The body keeps the window's old size and starts below the bar, so a child at (10, 10)
        // keeps that position and appears at (10, 34) in the window.
        body->setGeometry(0, kHeight, window->width(), window->height());
        for (QObject* o : window->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            // Child windows stay where they are, because setParent without flags would turn them
            // into embedded widgets.
            if (!child || child == bar || child == body || child->isWindow())
                continue;
            // Read before setParent, which hides the widget it moves, and put back afterwards.
            const bool hidden = child->isHidden();
            child->setParent(body);
            child->setVisible(!hidden);
        }
        const QSize size(window->width(), window->height() + kHeight);
        // A fixed size must be fixed anew, as a plain resize would be held to the old maximum. A
        // 300 by 200 window becomes 300 by 224.
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(size);
        else
            window->resize(size);
    }
    // Without Qt's frame a window has no edges to drag: the file dialog, the one window that
    // changes its size, gets a grip in its corner, which asks the compositor to resize it.
    if (auto* dialog = qobject_cast<QFileDialog*>(window))
        dialog->setSizeGripEnabled(true);
    bar->setGeometry(0, 0, window->width(), kHeight);
    bar->raise();
    window->installEventFilter(bar);
}

Caption* Caption::of(const QWidget* window)
{
    // Direct children only: a window owned by this one has its own bar, which is a grandchild here
    // and must not be found.
    return window->findChild<Caption*>(QStringLiteral("Caption"), Qt::FindDirectChildrenOnly);
}

Caption::Caption(QWidget* window, int buttons) : QWidget(window), buttons_(buttons)
{
    setObjectName(QStringLiteral("Caption"));
    // Title and icon are read from the window at each paint, so a change only needs a repaint.
    connect(window, &QWidget::windowTitleChanged, this, qOverload<>(&QWidget::update));
    connect(window, &QWidget::windowIconChanged, this, qOverload<>(&QWidget::update));
}

QSize Caption::sizeHint() const
{
    return {parentWidget()->width(), kHeight};
}

// In a bar 300 wide with all three buttons, close starts at x 278, maximise at 256 and minimise at
// 234. With minimise alone it starts at 278. A button the bar lacks gives a null rectangle, which
// contains no point.
QRect Caption::buttonRect(Button b) const
{
    // From the right: close, maximise, minimise; absent ones leave no gap.
    int right = width() - kGap;
    for (const Button each : {Close, Maximise, Minimise}) {
        if (!(buttons_ & each))
            continue;
        const QRect r(right - kButton, (kHeight - kButton) / 2, kButton, kButton);
        if (each == b)
            return r;
        right = r.left() - kGap;
    }
    return {};
}

// Runs from the icon, if there is one, to the gap before the leftmost button. For the 300 wide bar
// with icon and three buttons that is x 24 to 230.
QRect Caption::titleRect() const
{
    int left = kGap;
    if (!parentWidget()->windowIcon().isNull())
        left += 16 + kGap;
    int right = width() - kGap;
    for (const Button b : {Close, Maximise, Minimise})
        if (buttons_ & b)
            right = std::min(right, buttonRect(b).left() - kGap);
    return QRect(QPoint(left, 0), QPoint(right, kHeight - 1));
}

void Caption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool active = parentWidget()->isActiveWindow();
    p.fillRect(rect(), active ? QColor(0, 0, 128) : QColor(128, 128, 128));
    const QIcon icon = parentWidget()->windowIcon();
    if (!icon.isNull())
        icon.paint(&p, QRect(kGap, (kHeight - 16) / 2, 16, 16));
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The whole caption: where the bar is narrower, it starts at the left and runs on.
    const QString title = parentWidget()->windowTitle().remove(QStringLiteral("[*]"));
    const QRect room = titleRect();
    const int needed = p.fontMetrics().horizontalAdvance(title);
    // Text is clipped to the rectangle it is given, so a long title gets a wider one: 260 needed
    // in a room of 200 adds 60 on the right.
    p.drawText(needed <= room.width() ? room : room.adjusted(0, 0, needed - room.width(), 0),
               Qt::AlignVCenter | (needed <= room.width() ? Qt::AlignHCenter : Qt::AlignLeft), title);
    // Drawn after the title, so the buttons cover a long one that runs beneath them.
    for (const Button b : {Minimise, Maximise, Close}) {
        if (!(buttons_ & b))
            continue;
        const QRect r = buttonRect(b);
        p.fillRect(r, QColor(192, 192, 192));
        p.setPen(Qt::white);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(Qt::black);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QRect in = r.adjusted(5, 5, -5, -5);
        if (b == Close) {
            p.drawLine(in.topLeft(), in.bottomRight());
            p.drawLine(in.bottomLeft(), in.topRight());
        } else if (b == Maximise) {
            p.drawRect(in);
            // A second line under the top edge makes it two pixels thick, like a small window with
            // a caption.
            p.drawLine(in.left(), in.top() + 1, in.right(), in.top() + 1);
        } else {
            p.drawLine(in.left(), in.bottom(), in.right(), in.bottom());
        }
    }
}

void Caption::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    for (const Button b : {Minimise, Maximise, Close})
        if ((buttons_ & b) && buttonRect(b).contains(e->position().toPoint())) {
            pressed_ = b;
            return;
        }
    // A press beside the buttons hands the drag to the window system. The handle is null until the
    // window has a native one.
    if (QWindow* w = window()->windowHandle())
        w->startSystemMove();
}

void Caption::mouseReleaseEvent(QMouseEvent* e)
{
    const Button b = pressed_;
    // Zero means no button. It is cleared before acting, so a release elsewhere cancels the press
    // and leaves nothing for the next one.
    pressed_ = Button(0);
    if (!b || !buttonRect(b).contains(e->position().toPoint()))
        return;
    QWidget* w = window();
    if (b == Close)
        w->close();
    else if (b == Maximise)
        w->isMaximized() ? w->showNormal() : w->showMaximized();
    else
        w->showMinimized();
}

bool Caption::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parentWidget()) {
        if (e->type() == QEvent::Resize)
            setGeometry(0, 0, parentWidget()->width(), kHeight);
        else if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
            update();
    }
    // The window's events are only watched; the base returns false, so the window still handles
    // them.
    return QWidget::eventFilter(watched, e);
}

}  // namespace kemuret::ui
