// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/solvewindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

#include "ui/paint/pictures.h"

namespace kemuret::ui {

// Runs the solver on a worker thread and shows its progress and verdict. start copies the world,
// launches the worker and gives the search a generation number; the worker never touches the
// widgets but queues calls to progressed and done, which run in the window's own thread. stop_ is
// the one flag both threads share, while running_, result_ and the labels belong to the window's
// thread. editorChanged words the verdict and decides whether the win may be shown, both after a
// search and when called from outside.
SolveWindow::SolveWindow(QWidget* editor, ShowWin show, Current current)
    : QDialog(editor), showWin_(std::move(show)), current_(std::move(current))
{
    setObjectName(QStringLiteral("Solve"));
    setWindowTitle(QStringLiteral("Lösbar?"));
    setWindowIcon(gameIcon());
    setModal(false);

    title_ = new QLabel(this);
    title_->setTextFormat(Qt::PlainText);
    states_ = new QLabel(this);
    states_->setTextFormat(Qt::PlainText);
    bar_ = new QProgressBar(this);
    // The bar counts thousandths of the memory limit.
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setToolTip(QStringLiteral("Wie viel des Speichers die Suche schon braucht"));
    verdict_ = new QLabel(this);
    verdict_->setTextFormat(Qt::PlainText);
    verdict_->setWordWrap(true);
    verdict_->setMinimumWidth(320);
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    show_ = new QPushButton(QStringLiteral("Lösung zeigen"), this);
    show_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(show_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(bar_);
    layout->addWidget(states_);
    layout->addWidget(verdict_, 1);
    layout->addLayout(buttons);
    // The window grows with its verdict instead of cutting it off.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cancel_, &QPushButton::clicked, this, &SolveWindow::cancel);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(show_, &QPushButton::clicked, this, [this] {
        if (showWin_ && result_.verdict == solver::Verdict::Won)
            showWin_(result_.recording);
    });
}

SolveWindow::~SolveWindow()
{
    // The worker uses stop_ and posts to this window, so it has to end before the members go;
    // destroying a std::thread that is still joinable would also terminate the program.
    stopWorker();
}

// Raises the flag before joining, otherwise the join would last until the search ended by itself.
// The calling thread blocks until the worker returns. Without a worker this does no harm, so the
// first start may call it too.
void SolveWindow::stopWorker()
{
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
    running_ = false;
}

void SolveWindow::start(int world, const WorldCodes& codes, const solver::Options& options)
{
    stopWorker();
    // Lowered only after the old worker has been joined; sooner, that worker could miss its
    // cancellation and the join would wait for its whole search.
    stop_ = false;
    running_ = true;
    world_ = world;
    codes_ = codes;
    memoryLimit_ = options.limits.memoryBytes;
    result_ = {};
    // A finished search may still have its done call waiting in the event queue. If that call
    // carries 1 and generation_ is now 2, it is dropped and cannot overwrite the new search's
    // state.
    const int generation = ++generation_;
    setWindowTitle(QStringLiteral("Lösbar? - Welt %1").arg(world + 1));
    title_->setText(QStringLiteral("Welt %1 wird durchsucht …").arg(world + 1));
    states_->clear();
    verdict_->clear();
    bar_->setValue(0);
    cancel_->setEnabled(true);
    show_->setEnabled(false);

    solver::Options o = options;
    // The caller's options are copied so that cancel can point to this window's own flag,
    // replacing any the caller had set.
    o.limits.cancel = &stop_;
    // Reports reach the window through its event loop, at most ten a second; those of an
    // earlier search are dropped.
    QPointer<SolveWindow> self(this);
    // Wraps a call for the window's thread. The queued connection matters because widgets may be
    // touched only there; the generation is compared when the call is delivered, not when it is
    // posted.
    auto post = [self, generation](auto call) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, call] {
                if (self && self->generation_ == generation)
                    call(*self);
            },
            Qt::QueuedConnection);
    };
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    // Runs during the search, so it only checks the clock and posts a copy of the numbers. After a
    // report at 0 ms, one at 40 ms is skipped and one at 120 ms goes through. The time is held by
    // shared_ptr because copies of this callback must share it.
    o.limits.progress = [post, last](const solver::Progress& p) {
        const auto now = std::chrono::steady_clock::now();
        if (now - *last < std::chrono::milliseconds(100))
            return;
        *last = now;
        post([p](SolveWindow& w) { w.progressed(p); });
    };
    const std::string line = encodeWorld(codes);
    // The lambda holds its own copies of the options and the encoded world, so nothing here
    // depends on start's locals. Forgiveness is measured only for a win that has not been
    // cancelled; a cancel after the win keeps the win and leaves the default Forgiveness. Posting
    // done is the worker's last act.
    worker_ = std::thread([post, o, line] {
        const solver::Result r = solver::solve(line, o);
        // How forgiving that win is, as the report measures it.
        const solver::Forgiveness f =
            r.verdict == solver::Verdict::Won && !(o.limits.cancel && o.limits.cancel->load())
                ? solver::forgiveness(line, r.recording, o)
                : solver::Forgiveness{};
        post([r, f](SolveWindow& w) { w.done(r, f); });
    });
}

// Only asks the worker to stop and does not wait, so the window stays responsive. running_ remains
// true until done arrives with whatever verdict the solver returned.
void SolveWindow::cancel()
{
    stop_ = true;
    cancel_->setEnabled(false);
}

void SolveWindow::progressed(const solver::Progress& p)
{
    if (!running_)
        return;
    const QLocale german(QLocale::German);
    states_->setText(QStringLiteral("%1 Zustände, %2 MB, %3 s")
                         .arg(german.toString(static_cast<qulonglong>(p.states)))
                         .arg(german.toString(static_cast<double>(p.bytes) / (1 << 20), 'f', 1))
                         .arg(german.toString(p.seconds, 'f', 1)));
    // With a limit of 1024 MB, 256 MB in use sets the bar to 250; use above the limit stays at
    // 1000. A limit of 0 leaves the bar alone and avoids dividing by zero.
    if (memoryLimit_ > 0)
        bar_->setValue(static_cast<int>(std::min<double>(
            1000.0, 1000.0 * static_cast<double>(p.bytes) / static_cast<double>(memoryLimit_))));
}

void SolveWindow::done(const solver::Result& r, const solver::Forgiveness& f)
{
    forgiveness_ = f;
    // The worker has already posted its result, so this join is short. It leaves worker_ empty for
    // the next start.
    if (worker_.joinable())
        worker_.join();
    running_ = false;
    result_ = r;
    const QLocale german(QLocale::German);
    title_->setText(QStringLiteral("Welt %1").arg(world_ + 1));
    if (r.states == 0)
        states_->setText(QStringLiteral("Entschieden, ohne zu suchen."));
    else
        states_->setText(QStringLiteral("%1 Zustände durchsucht in %2 s")
                             .arg(german.toString(static_cast<qulonglong>(r.states)))
                             .arg(german.toString(r.seconds, 'f', 2)));
    // An undecided search leaves the bar at the memory it had reached; any other verdict fills it.
    bar_->setValue(r.verdict == solver::Verdict::Unknown ? bar_->value() : 1000);
    cancel_->setEnabled(false);
    // Must come after running_ is cleared and result_ is set, since editorChanged returns at once
    // during a search and takes its text from result_.
    editorChanged();
    emit finished();
}

void SolveWindow::editorChanged()
{
    if (running_)
        return;
    // Without a current_ callback the world counts as changed, so the win is not offered.
    const bool same = current_ && current_(world_, codes_);
    QString text;
    switch (result_.verdict) {
        case solver::Verdict::Won:
            text = QStringLiteral("Lösbar: %1.").arg(QString::fromStdString(solver::describe(result_)));
            // The percentages are left out when no slips were measured, so there is no share of
            // zero cases to show.
            if (forgiveness_.slips() > 0)
                text +=
                    QStringLiteral(
                        "\nEin Schritt einen Tick später gewinnt noch in %1 der Fälle, einen Tick "
                        "früher in %2; nach %3 dieser Ausrutscher ist die Welt noch zu gewinnen.")
                        .arg(
                            QString::fromStdString(solver::percent(forgiveness_.lateWins, forgiveness_.late)),
                            QString::fromStdString(
                                solver::percent(forgiveness_.earlyWins, forgiveness_.early)),
                            QString::fromStdString(
                                solver::percent(forgiveness_.saved(), forgiveness_.slips())));
            break;
        case solver::Verdict::NoWin:
            text = QStringLiteral("Nicht lösbar: %1").arg(QString::fromStdString(result_.why()));
            break;
        case solver::Verdict::DoesNotLoad:
            text = QStringLiteral("Das Spiel lädt diese Welt nicht: %1")
                       .arg(QString::fromStdString(result_.why()));
            break;
        case solver::Verdict::Unknown:
            text = QStringLiteral("Unentschieden: %1").arg(QString::fromStdString(result_.why()));
            break;
    }
    // The verdict stays readable after an edit, with a note that it is out of date. If the editor
    // returns to the same world and codes, the next call drops the note and enables the button
    // again.
    if (!same)
        text += QStringLiteral("\n\nDie Welt ist seitdem geändert; \"Lösbar?\" prüft sie neu.");
    verdict_->setText(text);
    show_->setEnabled(same && result_.verdict == solver::Verdict::Won && showWin_);
}

}  // namespace kemuret::ui
