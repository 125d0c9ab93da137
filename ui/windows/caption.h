// SPDX-License-Identifier: GPL-3.0-or-later
// The caption bar of a window on Wayland. There the compositor may draw none (GNOME, weston),
// and Qt's own bar has minimise, maximise and close on every window and cuts long captions
// short. Each window of the game gets this bar instead: the icon, the whole caption, and only
// the buttons its window flags give it on X11; dragging it moves the window.
#pragma once

#include <QWidget>

namespace kemuret::ui {

class Caption : public QWidget {
    Q_OBJECT
public:
    enum Button { Minimise = 1, Maximise = 2, Close = 4 };

    // Gives `window` a caption bar of its own on Wayland, before it is first shown; elsewhere
    // the window manager's frame stays. Call once its size and flags are set.
    static void give(QWidget* window);
    // The bar `window` was given, if any.
    static Caption* of(const QWidget* window);

    int buttons() const { return buttons_; }
    // Where the caption is written, inside the bar.
    QRect titleRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Caption(QWidget* window, int buttons);
    QRect buttonRect(Button b) const;
    int buttons_ = 0;
    Button pressed_ = Button(0);
};

}  // namespace kemuret::ui
