// SPDX-License-Identifier: GPL-3.0-or-later
// "Lösbar?": the solver on one world of the editor, in a thread of its own, with its progress,
// a cancel button and its verdict; "Lösung zeigen" hands the win to test-play. The editor stays
// usable meanwhile: the search works on the world as it was when it started.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "game/rules/worldcodec.h"
#include "game/solver/solver.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kemuret::ui {

class SolveWindow : public QDialog {
    Q_OBJECT
public:
    // `show` plays a win; `current` tells which world the editor shows now and its codes, so
    // that a win is only offered for the world it was found in.
    using ShowWin = std::function<void(const std::string& recording)>;
    using Current = std::function<bool(int world, const WorldCodes& codes)>;
    SolveWindow(QWidget* editor, ShowWin show, Current current);
    ~SolveWindow() override;

    // Starts a search of world `world` (from 0) with these codes; one that still runs is
    // cancelled first.
    void start(int world, const WorldCodes& codes, const solver::Options& options = {});

    bool running() const { return running_; }
    const solver::Result& result() const { return result_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* showButton() const { return show_; }
    QLabel* verdictLabel() const { return verdict_; }
    QProgressBar* progressBar() const { return bar_; }

public slots:
    void cancel();
    // Offers "Lösung zeigen" only while the editor still shows the world the win is for.
    void editorChanged();

signals:
    void finished();

private:
    void progressed(const solver::Progress& p);
    void done(const solver::Result& r, const solver::Forgiveness& f);
    void stopWorker();

    ShowWin showWin_;
    Current current_;
    QLabel* title_ = nullptr;
    QLabel* states_ = nullptr;
    QLabel* verdict_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* show_ = nullptr;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    int world_ = 0;
    WorldCodes codes_{};
    std::size_t memoryLimit_ = 0;
    solver::Result result_;
    solver::Forgiveness forgiveness_;  // of the win found
    int generation_ = 0;               // which search a late message belongs to
};

}  // namespace kemuret::ui
