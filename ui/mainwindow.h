// SPDX-License-Identifier: GPL-3.0-or-later
// The main window `Game`: draws what the game holds and passes events on to it.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "game/rules/game.h"
#include "game/rules/screen.h"
#include "ui/panelscreen.h"

class QAction;

namespace kemuret::ui {

class FieldWidget;
class StatusPanel;

class MainWindow : public QMainWindow, public PanelScreen {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Game& game() { return game_; }
    QTimer* timer1() { return &timer1_; }
    QWidget* panel() const { return panel1_; }

    // Screen
    void showVictory() override;
    std::string chooseFile(std::string_view title, std::string_view filter,
                           std::string_view startDir) override;

    // Plays one world of a file at once, from a fresh game.
    void playWorld(const QString& path, int world);

signals:
    // The program is about to end; every window closes with it.
    void ending();

public slots:
    void menunew_Click();
    void menureload_Click();
    void menuloadgame_Click();
    void menugamemake_Click();
    void menuend_Click();
    void menuhow_Click();
    void menuabout_Click();
    void Image1_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildMenus();
    void placeOnScreen();
    void endProgram();
    // True when the editor is closed or closes now; false when its question was cancelled.
    bool editorLetsGo();
    // The secondary windows and the editor are wired up in files of their own.
    void setUpSecondaryWindows();
    void setUpEditor();

    Game game_;
    QWidget* panel1_ = nullptr;
    QTimer timer1_;
    bool ending_ = false;
    QAction* menugamemake_ = nullptr;
    QAction* menuhow_ = nullptr;
    QAction* menuabout_ = nullptr;
    QPointer<QWidget> help_, about_, victory_, editor_;
};

}  // namespace kemuret::ui
