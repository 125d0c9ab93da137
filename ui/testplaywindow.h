// SPDX-License-Identifier: GPL-3.0-or-later
// Test-play: the world shown in the editor played in a game of its own, from memory, in a
// window that looks like the game's. The running game is not touched; closing the window
// (its close box, Escape or the quit picture) returns to the editor.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "game/rules/game.h"
#include "game/rules/screen.h"
#include "ui/panelscreen.h"

namespace kemuret::ui {

class FieldWidget;
class StatusPanel;

class TestPlayWindow : public QWidget, public PanelScreen {
    Q_OBJECT
public:
    // Plays `lines` (the world to test first, then those after it) with 5 lives; `firstWorld`
    // is the number of the first line in the edited file, for the caption. Modal for the
    // whole program: the game and the editor wait until the test is closed.
    TestPlayWindow(std::vector<std::string> lines, int firstWorld, QWidget* editor);

    Game& game() { return game_; }
    QTimer* timer1() { return &timer1_; }

    // Plays a recording ("U" "R" "D" "L" steps, "." guard ticks) at the speed of the game:
    // the steps before a "." are made just before the tick it stands for. The keys wait
    // until it is played out; then the player goes on from there.
    void replay(std::string recording);
    bool replaying() const { return replayAt_ < recording_.size(); }

    // Screen
    void showVictory() override;
    std::string chooseFile(std::string_view title, std::string_view filter,
                           std::string_view startDir) override;

public slots:
    void Timer1_Timer();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void steer(void (Game::*key)());

    Game game_;
    QTimer timer1_;
    QPointer<QWidget> victory_;
    std::string recording_;
    std::size_t replayAt_ = 0;
};

}  // namespace kemuret::ui
