// SPDX-License-Identifier: GPL-3.0-or-later
// The game window: its menus, the quit questions and the windows it opens, around the one
// game view that shows the game.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "game/rules/game.h"
#include "ui/game/gameview.h"

class QAction;

namespace kemuret::ui {

class EditorWindow;
class FieldWidget;
class StatusPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    GameView* view() const { return view_; }
    Game& game() { return view_->game(); }
    QTimer* tickTimer() { return view_->tickTimer(); }
    QWidget* panel() const { return view_; }
    FieldWidget* field() const { return view_->field(); }
    StatusPanel* statusPanel() const { return view_->statusPanel(); }

    // Plays one world of a file at once, from a fresh game.
    void playWorld(const QString& path, int world);

    // The editor on the world file at `path` (reached by the bytes `file`), as the file
    // dialog opens it; none when it cannot be opened or the player declines.
    EditorWindow* openEditorOn(const QString& path, const std::string& file);

signals:
    // The program is about to end; every window closes with it.
    void ending();

public slots:
    void newGame();          // "Neu"
    void restartWorld();     // "Level neuladen"
    void chooseGame();       // "Spiel laden..."
    void openEditor();       // "Spiel erzeugen..."
    void quitFromMenu();     // "Ende"
    void showHelp();         // "Hilfe"
    void showAbout();        // "Über..."
    void quitFromPicture();  // the quit picture
    void showVictory();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void placeOnScreen();
    void endProgram();
    // True when the editor is closed or closes now; false when its question was cancelled.
    bool editorLetsGo();
    // The secondary windows and the editor are wired up in files of their own.
    void setUpSecondaryWindows();
    void setUpEditor();

    // Asks `question`; true when the program is to end (Yes, and the editor lets go).
    bool confirmQuit(std::string_view question);

    GameView* view_ = nullptr;
    bool ending_ = false;
    QAction* menugamemake_ = nullptr;
    QAction* menuhow_ = nullptr;
    QAction* menuabout_ = nullptr;
    QPointer<QWidget> help_, about_, victory_, editor_;
};

}  // namespace kemuret::ui
