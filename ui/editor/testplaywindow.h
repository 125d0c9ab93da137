// SPDX-License-Identifier: GPL-3.0-or-later
// Test-play: the world shown in the editor played in a game of its own, from memory, in a
// window that looks like the game's. The running game is not touched; closing the window
// (its close box, Escape or the quit picture) returns to the editor.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "game/rules/game.h"
#include "ui/game/gameview.h"

namespace kemuret::ui {

class TestPlayWindow : public QWidget {
    Q_OBJECT
public:
    // Plays `lines` (the world to test first, then those after it) with 5 lives; `firstWorld`
    // is the number of the first line in the edited file, for the caption. Modal for the
    // whole program: the game and the editor wait until the test is closed.
    TestPlayWindow(std::vector<std::string> lines, int firstWorld, QWidget* editor);

    GameView* view() const { return view_; }
    Game& game() { return view_->game(); }
    QTimer* tickTimer() { return view_->tickTimer(); }
    FieldWidget* field() const { return view_->field(); }
    StatusPanel* statusPanel() const { return view_->statusPanel(); }
    // Plays a recording at the speed of the game (see GameView::replay).
    void replay(std::string recording) { view_->replay(std::move(recording)); }
    bool replaying() const { return view_->replaying(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showVictory();

    GameView* view_ = nullptr;
    QPointer<QWidget> victory_;
};

}  // namespace kemuret::ui
