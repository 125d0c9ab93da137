// SPDX-License-Identifier: GPL-3.0-or-later
// One game on screen: the field and the status panel on their grey panel, the Game they
// show, its tick timer and its keys. The game window and the test-play window both show
// their game through it. It decides no rule: it runs a command of the game and opens the
// boxes the outcome asks for, and it drops ticks and steps while a modal window is open.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "game/rules/game.h"
#include "game/rules/screen.h"

class QLabel;
class QMessageBox;

namespace kemuret {
class FileAnswer;
}

namespace kemuret::ui {

class FieldWidget;
class StatusPanel;

class GameView : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit GameView(QWidget* parent);
    ~GameView() override;

    Game& game() { return game_; }
    QTimer* tickTimer() { return &timer_; }
    FieldWidget* field() const { return field_; }
    StatusPanel* statusPanel() const { return status_; }

    // The field drawn on the X server, where there is one (TileGrid::drawOnServer), with the
    // pause sign above it.
    void drawFieldOnServer();

    // Runs one command of the game as one paint, then does what its outcome asks: the
    // victory window (through `victory`), the "Game Over" box and the game going on after
    // it, the load-failure box. Returns the outcome with whatever followed it.
    Outcome run(const std::function<Outcome(Game&)>& command);

    // Plays the world file at `path` from world 1 ("Spiel laden..." and the command line's
    // FILE) once the file has answered, without waiting for it: a file on a mount that never
    // answers would block its reading for ever. The window stays drawn and its keys and menus
    // work meanwhile; after kPatienceMilliseconds a box that is no modal window says the file
    // does not answer, and its "Aufgeben" drops the file. A newer choice drops an older one.
    void playFileWhenItAnswers(std::string path);
    static constexpr int kPatienceMilliseconds = 1500;
    // That box while it is open, and whether a file is still being waited for.
    QMessageBox* noAnswerBox() const;
    bool waitingForFile() const { return waiting_ != nullptr; }

    // Plays a recording ("U" "R" "D" "L" steps, "." guard ticks) at the speed of the game:
    // the steps before a "." are made just before the tick it stands for. The keys wait
    // until it is played out; then the player goes on from there.
    void replay(std::string recording);
    bool replaying() const { return replayAt_ < recording_.size(); }

    // True while nobody can steer: a modal window of the program other than this view's own
    // window is open. Ticks and steps are dropped then; this is the one place that says so.
    bool held() const;

    // The pause: no guard tick and no step until it ends, whatever time goes by. The field
    // says so in a sign of its own over the cells; no cell, value or digit changes. P or the
    // Pause key start and end it; a world loaded ends it, and so do the window's commands.
    bool paused() const { return game_.paused(); }
    void setPaused(bool paused);
    // The sign over the field while paused.
    QLabel* pauseSign() const { return pauseSign_; }

    // Screen
    void cellChanged(int index, Picture picture) override;
    void digitChanged(StatusField field, int cell, int number) override;
    void repaintNow() override;

public slots:
    // One guard tick as the timer gives it: dropped while held.
    void tick();

signals:
    // The last world of the file was won: the window shows its victory window.
    void victory();
    // Every command run, with its outcome, once its boxes are answered.
    void played(const kemuret::Outcome& outcome);

private:
    void steer(Heading heading);
    void showBox(const std::string& text);
    // Shows what follows an outcome, in order; returns the outcome of what the game did then.
    Outcome follow(const Outcome& o);
    // The plate over the field as the game's pause is.
    void showPause();
    void lookForAnswer();
    void stopWaiting();
    void playAnsweredFile(const std::string& path);

    FieldWidget* field_ = nullptr;
    StatusPanel* status_ = nullptr;
    Game game_;
    QTimer timer_;
    std::string recording_;
    std::size_t replayAt_ = 0;
    QLabel* pauseSign_ = nullptr;
    std::shared_ptr<FileAnswer> waiting_;
    std::string waitingPath_;
    QTimer waitTimer_;
    QElapsedTimer waited_;
    QPointer<QMessageBox> noAnswerBox_;
};

}  // namespace kemuret::ui
