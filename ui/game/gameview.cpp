// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game/gameview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include "game/files/fileanswer.h"
#include "game/rules/followup.h"
#include "game/rules/recording.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/look.h"
#include "ui/widgets/panels.h"
#include "ui/widgets/twips.h"
#include "ui/windows/messagebox.h"

namespace kemuret::ui {

namespace {

// A raised grey plate over the middle of the field, in the colours of the game's panels.
QLabel* makePauseSign(QWidget* view)
{
    auto* sign = new QLabel(QString::fromUtf8(texts::kPause.data(), qsizetype(texts::kPause.size())), view);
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
    sign->adjustSize();
    return sign;
}

}  // namespace

GameView::GameView(QWidget* parent) : QWidget(parent), game_(*this)
{
    setObjectName(QStringLiteral("Panel3D1"));
    setFixedSize(tw(look::kMainClient.width), tw(look::kMainClient.height));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour(look::kGrey));
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);

    field_ = new FieldWidget(this);
    // Wider than designed so that the sunken border leaves the last column whole.
    field_->setGeometry(pixelRect(look::kField).adjusted(0, 0, look::kFieldWidening, 0));
    status_ = new StatusPanel(this);
    status_->setGeometry(pixelRect(look::kStatusPanel));
    connect(field_, &FieldWidget::arrowPressed, this, &GameView::steer);

    // Guards walk for as long as the view is open, whether a world is loaded or not.
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &GameView::tick);
    timer_.start();
    // A file still being waited for is looked after as often as the guards step.
    waitTimer_.setInterval(kTickMilliseconds);
    connect(&waitTimer_, &QTimer::timeout, this, &GameView::lookForAnswer);

    pauseSign_ = makePauseSign(this);
    pauseSign_->move(field_->geometry().center() - pauseSign_->rect().center());
    pauseSign_->hide();
    auto* pause = new QAction(this);
    pause->setObjectName(QStringLiteral("pause"));
    pause->setShortcuts({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::Key_P)});
    pause->setShortcutContext(Qt::WindowShortcut);
    // Held down, P would start and end the pause ten times a second.
    pause->setAutoRepeat(false);
    connect(pause, &QAction::triggered, this, [this] { setPaused(!paused()); });
    addAction(pause);
}

void GameView::drawFieldOnServer()
{
    field_->drawOnServer();
    if (!field_->testAttribute(Qt::WA_NativeWindow))
        return;
    // The field is a window of its own on the X server now: the sign must be one too, or the
    // field would cover it. Nowhere else: on Wayland a native child becomes a subsurface,
    // drags its siblings along, and Qt shows them stale.
    pauseSign_->setAttribute(Qt::WA_DontCreateNativeAncestors);
    pauseSign_->setAttribute(Qt::WA_NativeWindow);
}

void GameView::setPaused(bool paused)
{
    game_.setPaused(paused);
    showPause();
}

void GameView::showPause()
{
    const bool paused = game_.paused();
    if (pauseSign_->isVisibleTo(this) == paused)
        return;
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
    o.merge(follow(o));
    emit played(o);
    return o;
}

Outcome GameView::follow(const Outcome& o)
{
    showPause();
    Outcome after;
    for (const FollowUp& f : followUps(o)) {
        if (f.kind == FollowUp::Kind::VictoryWindow) {
            emit victory();
            continue;
        }
        showBox(f.text);
        if (f.continuesGame) {
            {
                TileGrid::Batch batch(*field_);
                after = game_.continueAfterGameOver();
            }
            after.merge(follow(after));
        }
    }
    return after;
}

void GameView::playFileWhenItAnswers(std::string path)
{
    stopWaiting();
    auto answer = std::make_shared<FileAnswer>(path);
    // Almost every file answers at once: then it is played at once, as before the wait.
    if (answer->waitFor(std::chrono::milliseconds(200))) {
        playAnsweredFile(path);
        return;
    }
    waiting_ = std::move(answer);
    waitingPath_ = std::move(path);
    waited_.start();
    waitTimer_.start();
}

QMessageBox* GameView::noAnswerBox() const
{
    return noAnswerBox_;
}

void GameView::lookForAnswer()
{
    if (!waiting_)
        return;
    if (waiting_->answered()) {
        const std::string path = waitingPath_;
        stopWaiting();
        playAnsweredFile(path);
        return;
    }
    if (noAnswerBox_ || waited_.elapsed() < kPatienceMilliseconds)
        return;
    noAnswerBox_ =
        openBox(window(),
                QString::fromUtf8("Die Datei antwortet nicht:\n%1\n\nVielleicht liegt sie auf einem "
                                  "Laufwerk, das gerade nicht erreichbar ist. Das Spiel wartet "
                                  "weiter auf sie und geht so lange weiter wie bisher.")
                    .arg(QString::fromStdString(waitingPath_)),
                QString::fromUtf8("Aufgeben"));
    connect(noAnswerBox_, &QDialog::finished, this, [this] {
        noAnswerBox_ = nullptr;
        stopWaiting();
    });
}

void GameView::stopWaiting()
{
    waitTimer_.stop();
    waiting_.reset();  // a listener still stuck in the file ends on its own
    waitingPath_.clear();
    if (QMessageBox* box = noAnswerBox_) {
        noAnswerBox_ = nullptr;
        box->disconnect(this);
        box->close();
    }
}

void GameView::playAnsweredFile(const std::string& path)
{
    run([&path](Game& g) { return g.playFile(path); });
}

void GameView::showBox(const std::string& text)
{
    field_->showChanged();  // what happened before the box is on screen while it is open
    runMessageBox(window(), QString::fromStdString(text), MessageKind::Ok);
}

void GameView::steer(Heading heading)
{
    if (replaying() || held())
        return;
    run([heading](Game& g) { return g.step(heading); });
}

void GameView::tick()
{
    // The game holds a paused tick itself; a recording's steps must not be used up meanwhile.
    if (held() || paused())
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
