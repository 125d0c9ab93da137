// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game/gameview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include "game/rules/recording.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/panels.h"
#include "ui/widgets/twips.h"
#include "ui/windows/messagebox.h"

namespace kemuret::ui {

namespace {

// A raised grey plate over the middle of the field, in the colours of the game's panels.
QLabel* makePauseSign(QWidget* view)
{
    auto* sign = new QLabel(QStringLiteral("Pause – P spielt weiter"), view);
    sign->setObjectName(QStringLiteral("PauseSign"));
    sign->setFont(classicFont("MS Sans Serif", 12, true));
    sign->setAlignment(Qt::AlignCenter);
    sign->setMargin(8);
    sign->setFrameStyle(QFrame::Panel | QFrame::Raised);
    sign->setLineWidth(2);
    sign->setAutoFillBackground(true);
    QPalette pal = sign->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Dark, QColor(128, 128, 128));
    sign->setPalette(pal);
    // Clicks go through to the field below.
    sign->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The game window's field is a window of its own on the X server: the sign must be one
    // too, or the field would cover it.
    sign->setAttribute(Qt::WA_DontCreateNativeAncestors);
    sign->setAttribute(Qt::WA_NativeWindow);
    sign->adjustSize();
    return sign;
}

}  // namespace

GameView::GameView(QWidget* parent) : QWidget(parent), game_(*this)
{
    setObjectName(QStringLiteral("Panel3D1"));
    setFixedSize(tw(7695), tw(4785));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);

    field_ = new FieldWidget(this);
    // Two pixels wider than designed so that the sunken border leaves the last column whole.
    field_->setGeometry(tw(120), tw(120), tw(6040) + 2, tw(4575));
    status_ = new StatusPanel(this);
    status_->setGeometry(twRect(6240, 120, 1335, 4575));
    connect(field_, &FieldWidget::arrowPressed, this, &GameView::steer);

    // Guards walk for as long as the view is open, whether a world is loaded or not.
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &GameView::tick);
    timer_.start();

    pauseSign_ = makePauseSign(this);
    pauseSign_->move(field_->geometry().center() - pauseSign_->rect().center());
    pauseSign_->hide();
    auto* pause = new QAction(this);
    pause->setObjectName(QStringLiteral("pause"));
    pause->setShortcuts({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::Key_P)});
    pause->setShortcutContext(Qt::WindowShortcut);
    // Held down, P would start and end the pause ten times a second.
    pause->setAutoRepeat(false);
    connect(pause, &QAction::triggered, this, [this] { setPaused(!paused_); });
    addAction(pause);
}

void GameView::setPaused(bool paused)
{
    if (paused_ == paused)
        return;
    paused_ = paused;
    pauseSign_->setVisible(paused);
    if (paused)
        pauseSign_->raise();
}

GameView::~GameView() = default;

bool GameView::held() const
{
    // Qt keeps the stack of open modal windows; its top is the one the player deals with.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != window();
}

Outcome GameView::run(const std::function<Outcome(Game&)>& command)
{
    Outcome o;
    {
        TileGrid::Batch batch(*field_);
        o = command(game_);
    }
    // A new world starts unpaused: the player sees it begin.
    if (o.has(Outcome::WorldLoaded))
        setPaused(false);
    if (o.has(Outcome::AllWorldsWon))
        emit victory();
    if (o.has(Outcome::GameOver)) {
        showBox(std::string(texts::kGameOver));
        Outcome after;
        {
            TileGrid::Batch batch(*field_);
            after = game_.continueAfterGameOver();
        }
        if (after.has(Outcome::LoadFailed))
            showBox(after.loadFailure());
        o.merge(after);
    } else if (o.has(Outcome::LoadFailed)) {
        showBox(o.loadFailure());
    }
    emit played(o);
    return o;
}

void GameView::showBox(const std::string& text)
{
    field_->showChanged();  // what happened before the box is on screen while it is open
    runMessageBox(window(), QString::fromStdString(text), MessageKind::Ok);
}

void GameView::steer(Heading heading)
{
    if (replaying() || held() || paused_)
        return;
    run([heading](Game& g) { return g.step(heading); });
}

void GameView::tick()
{
    if (held() || paused_)
        return;
    run([this](Game& g) {
        // A recording's steps come just before the tick they precede.
        Outcome o;
        while (replaying() && recording_[replayAt_] != '.') {
            if (auto played = playCharacter(g, recording_[replayAt_++]))
                o.merge(*played);
            if (o.has(Outcome::GameOver))
                return o;  // the box comes before anything else
        }
        if (replaying())
            ++replayAt_;
        o.merge(g.tick());
        return o;
    });
}

void GameView::replay(std::string recording)
{
    recording_ = std::move(recording);
    replayAt_ = 0;
}

void GameView::cellChanged(int index, Picture picture)
{
    field_->setCell(index, picture);
}

void GameView::digitChanged(StatusField field, int cell, int number)
{
    status_->setDigit(field, cell, number);
}

void GameView::repaintNow()
{
    window()->repaint();
}

}  // namespace kemuret::ui
