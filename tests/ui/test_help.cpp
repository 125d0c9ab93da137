// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: stacking of pages and topic buttons, tab order, texts and pictures;
// and that the pictures of all three secondary windows stay crisp on a scaled screen.
#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "game/rules/licence.h"
#include "ui/game/mainwindow.h"
#include "ui/paint/pictures.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/twips.h"
#include "ui/windows/aboutwindow.h"
#include "ui/windows/helpwindow.h"
#include "ui/windows/victorywindow.h"

using namespace kemuret::ui;

namespace {

// The direct child of the window that is topmost at `p`.
QWidget* topAt(QWidget* window, QPoint p)
{
    // childAt() gives the deepest widget, perhaps a label on a page, so the loop climbs until the
    // parent is the window. Where no child lies at the point the result is null.
    QWidget* w = window->childAt(p);
    while (w && w->parentWidget() != window) w = w->parentWidget();
    return w;
}

// Names of the window's buttons and pages from the top of the stacking order down.
QStringList stackingFromTop(QWidget* window)
{
    // Qt keeps children in stacking order with the topmost last, and raise() moves a widget to the
    // end. Prepending turns this round: children A, B, C give C, B, A.
    QStringList names;
    for (QObject* o : window->children()) {
        if (o->isWidgetType())
            names.prepend(o->objectName());
    }
    return names;
}

QStringList split(const char* s)
{
    // Empty parts are kept, so names must be parted by exactly one space. Where a list runs over
    // several literals, each but the last has to end in a space.
    return QString::fromLatin1(s).split(QLatin1Char(' '));
}

void drainDeletes()
{
    // A window with WA_DeleteOnClose is deleted through a posted event, which plain event
    // processing within a test does not deliver. Call this after closing a window and before
    // checking that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Run as a child at QT_SCALE_FACTOR=2: saves every picture of the three windows as it
// shows on the screen (NAME_2.png) and drawn at one pixel per pixel (NAME_1.png).
int saveScaledGrabs(const QString& dir)
{
    const QList<QWidget*> windows = {new HelpWindow, new AboutWindow, new VictoryWindow};
    int saved = 0;
    for (QWidget* w : windows) {
        w->show();
        for (PictureBox* box : w->findChildren<PictureBox*>()) {
            const QString name =
                dir + QLatin1Char('/') + w->objectName() + QLatin1Char('_') + box->objectName();
            // A new QImage has a device pixel ratio of 1, so render() draws one image pixel per
            // logical pixel even in a process scaled by 2. grab() below follows the screen and
            // comes out twice as wide and high.
            QImage one(box->size(), QImage::Format_RGB32);
            // The memory of a new QImage is not initialised; the fill gives any pixel the box
            // leaves unpainted a fixed and conspicuous colour.
            one.fill(Qt::magenta);
            box->render(&one);
            if (!one.save(name + QStringLiteral("_1.png")) || !box->grab()
                                                                   .toImage()
                                                                   .convertToFormat(QImage::Format_RGB32)
                                                                   .save(name + QStringLiteral("_2.png")))
                return 1;
            ++saved;
        }
    }
    qDeleteAll(windows);
    // The exit code is read by picturesStayCrispOnAScaledScreen(): 1 is a file that could not be
    // saved, 2 means that no picture was found at all.
    return saved > 0 ? 0 : 2;
}

}  // namespace

// Each test builds its own window, because clicks change the stacking order for good. A slot
// ending in _data supplies the rows for the slot of the same name without that ending.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void window();
    void stacking_data();
    void stacking();
    void frontPageAtPointsAndButtonEdges_data();
    void frontPageAtPointsAndButtonEdges();
    void clickWithTheMouse();
    void tabOrder();
    void keyboardPressWorksLikeAClick_data();
    void keyboardPressWorksLikeAClick();
    void texts_data();
    void texts();
    void licenceNoticeOnTheAboutPage();
    void rulePictures();
    void pictures();
    void editorLinesAreWhite();
    void picturesStayCrispOnAScaledScreen();
    void oneWindowThroughTheMenu();
};

void TestHelp::window()
{
    auto* w = new HelpWindow;
    QCOMPARE(w->windowTitle(), QStringLiteral("Hilfe"));
    QCOMPARE(w->size(), QSize(393, 385));
    // Equal limits mean that the user cannot resize the window; all positions below are fixed
    // pixels.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->geometry().topLeft(), QPoint(151, 125));
    const Qt::WindowFlags f = w->windowFlags();
    QVERIFY(f.testFlag(Qt::Window));
    QVERIFY(f.testFlag(Qt::WindowTitleHint));
    // CustomizeWindowHint switches off the default title bar hints. With the four below unset, the
    // bar carries a title and no buttons.
    QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!f.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!f.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!w->windowIcon().isNull());
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 192, 192));

    // Neighbours share one pixel column: the first button covers x 0 to 72 and the second starts
    // at 72. The buttons reach down to y 32 while the pages start at 24, so a page in front hides
    // their lower 9 pixels.
    const QRect buttons[] = {
        {0, 0, 73, 33}, {72, 0, 81, 33}, {152, 0, 73, 33}, {224, 0, 73, 33}, {296, 0, 73, 33}};
    const char* captions[] = {"Hilfe", "Geschichte", "Regeln", "Editor", "Über..."};
    for (int i = 0; i < HelpWindow::kTopics; ++i) {
        QCOMPARE(w->topicButton(i)->geometry(), buttons[i]);
        QCOMPARE(w->topicButton(i)->text(), QString::fromUtf8(captions[i]));
        QVERIFY(w->topicButton(i)->font().bold());
        QCOMPARE(w->topicButton(i)->font().pixelSize(), 11);
        QCOMPARE(w->page(i)->geometry(), QRect(0, 24, 393, 313));
        QCOMPARE(w->page(i)->frameShape(), QFrame::Box);
        QCOMPARE(w->page(i)->lineWidth(), 1);
        // The 8 spare pixels leave at most 65 for a caption on a 73-pixel button, and 73 on the
        // 81-pixel one.
        const QFontMetrics fm(w->topicButton(i)->font());
        // The caption fits the part of the button that a page never hides.
        QVERIFY(fm.horizontalAdvance(w->topicButton(i)->text()) + 8 <= buttons[i].width());
    }
    QCOMPARE(w->okButton()->text(), QStringLiteral("O.K."));
    // Centred: 136 pixels are left on either side of 121 in a window 393 wide.
    QCOMPARE(w->okButton()->geometry(), QRect(136, 352, 121, 25));
    QVERIFY(!w->okButton()->font().bold());
    delete w;
}

void TestHelp::stacking_data()
{
    // `clicks` lists the topics pressed one after the other, `fromTop` the whole order expected
    // afterwards.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("fromTop");
    const char* atStart =
        "Command2 Command1(0) Panel3D1(0) Panel3D1(1) Panel3D1(2) Panel3D1(3) Panel3D1(4) "
        "Command1(1) Command1(2) Command1(3) Command1(4)";
    QTest::newRow("created") << QList<int>{} << split(atStart);
    // A click puts the page on top and its button above that; all others keep their order among
    // themselves.
    QTest::newRow("Regeln") << QList<int>{2}
                            << split(
                                   "Command1(2) Panel3D1(2) Command2 Command1(0) Panel3D1(0) Panel3D1(1) "
                                   "Panel3D1(3) Panel3D1(4) Command1(1) Command1(3) Command1(4)");
    // Pressing the topic in front again changes nothing.
    QTest::newRow("Regeln twice") << QList<int>{2, 2}
                                  << split(
                                         "Command1(2) Panel3D1(2) Command2 Command1(0) Panel3D1(0) "
                                         "Panel3D1(1) Panel3D1(3) Panel3D1(4) Command1(1) Command1(3) "
                                         "Command1(4)");
    // Page 0 is in front at the start, yet below Command2. A click on its own topic still lifts
    // the pair above that button.
    QTest::newRow("front page again")
        << QList<int>{0}
        << split(
               "Command1(0) Panel3D1(0) Command2 Panel3D1(1) Panel3D1(2) Panel3D1(3) Panel3D1(4) Command1(1) "
               "Command1(2) Command1(3) Command1(4)");
    // The pair pressed last is on top, the one pressed before it comes next, and only then the
    // untouched rest.
    QTest::newRow("Editor then Geschichte")
        << QList<int>{3, 1}
        << split(
               "Command1(1) Panel3D1(1) Command1(3) Panel3D1(3) Command2 Command1(0) Panel3D1(0) "
               "Panel3D1(2) Panel3D1(4) Command1(2) Command1(4)");
}

void TestHelp::stacking()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, fromTop);
    auto* w = new HelpWindow;
    // click() needs neither a shown window nor a mouse position, so this test checks the order
    // alone.
    for (int i : clicks) w->topicButton(i)->click();
    QCOMPARE(stackingFromTop(w), fromTop);
    delete w;
}

void TestHelp::frontPageAtPointsAndButtonEdges_data()
{
    // `front` is the topic pressed last, or 0 if none was pressed.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("front");
    QTest::newRow("created") << QList<int>{} << 0;
    QTest::newRow("Regeln") << QList<int>{2} << 2;
    QTest::newRow("Editor") << QList<int>{3} << 3;
    QTest::newRow("Über then Geschichte") << QList<int>{4, 1} << 1;
    QTest::newRow("all, ending on Über") << QList<int>{0, 1, 2, 3, 4} << 4;
    QTest::newRow("Über then Hilfe") << QList<int>{4, 0} << 0;
}

void TestHelp::frontPageAtPointsAndButtonEdges()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, front);
    auto* w = new HelpWindow;
    w->show();
    for (int i : clicks) w->topicButton(i)->click();

    // The page area: the front page covers all others.
    for (QPoint p : {QPoint(5, 40), QPoint(196, 180), QPoint(390, 334)})
        QCOMPARE(topAt(w, p), w->page(front));
    // The lower 9 pixels of the buttons: only the front page's button shows whole.
    for (int i = 0; i < HelpWindow::kTopics; ++i) {
        QPushButton* b = w->topicButton(i);
        // bottom() is 32, so this point lies at y 30, within the strip from 24 to 32 that a page
        // can cover. The check at y 5 is above every page, where each button must show.
        const QPoint lowerEdge(b->geometry().center().x(), b->geometry().bottom() - 2);
        // The cast gives both branches of the conditional one common type.
        QWidget* expected = i == front ? static_cast<QWidget*>(b) : w->page(front);
        QCOMPARE(topAt(w, lowerEdge), expected);
        QCOMPARE(topAt(w, QPoint(b->geometry().center().x(), 5)), b);
    }
    delete w;
}

void TestHelp::clickWithTheMouse()
{
    auto* w = new HelpWindow;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The one-pixel overlap of "Hilfe" and "Geschichte" belongs to "Hilfe" at first.
    QCOMPARE(topAt(w, QPoint(72, 10)), w->topicButton(0));
    // The position counts from the button's own corner: x 40 there is x 112 in the window.
    QTest::mouseClick(w->topicButton(1), Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(topAt(w, QPoint(196, 180)), w->page(1));
    // "Geschichte" was raised, so the shared column 72 has changed hands. In the strip at y 30
    // page 1 now hides "Hilfe", but not its own button.
    QCOMPARE(topAt(w, QPoint(72, 10)), w->topicButton(1));
    QCOMPARE(topAt(w, QPoint(36, 30)), w->page(1));
    QCOMPARE(topAt(w, QPoint(112, 30)), w->topicButton(1));
    delete w;
}

void TestHelp::tabOrder()
{
    auto* w = new HelpWindow;
    w->show();
    // Without an active window focusWidget() would be null, and the lines below use it unchecked.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->page(0));
    QStringList seen;
    // Five pages, five topic buttons and the O.K. button make eleven stops, so the eleventh Tab
    // must come back to page 0.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, split("Panel3D1(1) Panel3D1(2) Panel3D1(3) Panel3D1(4) Command1(0) Command1(1) "
                         "Command1(2) Command1(3) Command1(4) Command2 Panel3D1(0)"));
    // Only pages and buttons take the focus; the labels and pictures on the pages do not.
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // findChildren() also goes into the pages. Pages are direct children of the window and
        // pass by that; what lies on them passes only if it is a push button.
        if (child->focusPolicy() != Qt::NoFocus)
            QVERIFY2(qobject_cast<QPushButton*>(child) || child->parentWidget() == w,
                     qPrintable(child->objectName()));
    }
    delete w;
}

void TestHelp::keyboardPressWorksLikeAClick_data()
{
    // Qt itself presses a focused push button on Space, but on Return and Enter only if it is an
    // auto-default button. Hence a row for each key.
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestHelp::keyboardPressWorksLikeAClick()
{
    QFETCH(int, key);
    auto* w = new HelpWindow;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->topicButton(3)->setFocus();
    QTest::keyClick(w->topicButton(3), Qt::Key(key));
    QCOMPARE(topAt(w, QPoint(196, 180)), w->page(3));
    // A QPointer turns null when its object is deleted. The O.K. button closes the window, which
    // then deletes itself, so there is no delete at the end of this test.
    QPointer<HelpWindow> alive(w);
    w->okButton()->setFocus();
    QTest::keyClick(w->okButton(), Qt::Key(key));
    drainDeletes();
    QVERIFY(alive.isNull());
}

void TestHelp::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("style");  // 1 bold, 2 underlined
    QTest::addColumn<int>("align");
    const int left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    // The first argument serves both as the row's name and as the object name by which texts()
    // finds the label. The text stays a byte array and is compared as UTF-8, blanks at the end
    // included.
    auto row = [&](const char* name, const char* text, QRect r, int px, int style, int align) {
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(text) << r << px << style << align;
    };
    // Positions are in twips, 15 to a pixel: 5895 is 393 pixels, the full width of a page, and 720
    // puts the heading 48 pixels below its top.
    row("Label1(0)", "Wie wird diese Hilfe benutzt?", twRect(0, 720, 5895, 360), 18, 0, centre);
    row("Label2(0)",
        "Sie sehen am oberen Rand dieses Fensters eine solche Leiste:", twRect(120, 1440, 5535, 255), 11, 0,
        left);
    row("Label3(0)",
        "Sie zeigt alle Themen. Um zu einem Thema zu gelangen, klicken sie einfach auf die entsprechende "
        "Leiste.",
        twRect(240, 3240, 5175, 615), 11, 0, left);
    row("Label1(1)", "So kam es dazu:", twRect(0, 720, 5895, 360), 18, 0, centre);
    row("Label4",
        "Die Freundin von Ferko wurde vom Pharaonen \"Kemuret\" in die Vergangenheit entf\xc3\xbchrt. Ferko "
        "wurde per Zeitmaschine auch in die Zeit der Pyramiden katapultiert. Jetzt ist es seine Aufgabe, "
        "seine "
        "Freundin zu suchen. Dazu mu\xc3\x9f"
        " er einige G\xc3\xa4rten des Pharaonen \"Kemuret\" durchqueren. ",
        twRect(480, 1440, 4935, 2295), 11, 0, left);
    row("Label1(2)", "Die Regeln", twRect(0, 480, 5895, 360), 18, 2, centre);
    row("Rule0", "Das ist unser kleiner Held Ferko.", twRect(720, 960, 2895, 255), 11, 0, left);
    // The literal is broken after the escape on purpose. A hex escape takes in every hex digit
    // that follows, so "\x9c" joined to "ber" would be read as \x9cbe.
    row("Rule1",
        "Das ist ein leeres Feld. \xc3\x9c"
        "ber die kann Ferko laufen.",
        twRect(720, 1320, 4455, 255), 11, 0, left);
    row("Rule2",
        "Das ist ein St\xc3\xbc"
        "ck Wald. \xc3\x9c"
        "ber die kann Ferko trampeln, aber nicht die Soldaten.",
        twRect(720, 1680, 4455, 375), 11, 0, left);
    row("Rule3", "Das ist eine Mauer. ", twRect(720, 2160, 3735, 255), 11, 0, left);
    row("Rule4", "Das ist ein Stein. Ferko kann ihn verschieben, aber nur wenn dahinter ein leeres Feld ist.",
        twRect(720, 2520, 5055, 375), 11, 0, left);
    row("Rule5", "Das ist eine M\xc3\xbcnze. Wenn Ferko alle M\xc3\xbcnzen hat offnet sich die T\xc3\xbcr.",
        twRect(720, 3000, 4695, 375), 11, 0, left);
    row("Rule6", "Das ist die T\xc3\xbcr.", twRect(720, 3480, 4695, 255), 11, 0, left);
    row("Rule7", "Und das ist ein Soldat. Komm ihm nicht zu nahe!", twRect(720, 3840, 4575, 255), 11, 0,
        left);
    row("Label5",
        "Gesteuert wird \xc3\xbc"
        "ber die Pfeiltasten.",
        twRect(0, 4440, 5895, 255), 11, 0, centre);
    // The style is a set of bits: 1 here is bold without a line, while the 2 of "Die Regeln" is
    // underlined without bold.
    row("Label1(3)", "Der Editor", twRect(0, 240, 5895, 360), 18, 1, centre);
    row("Label14",
        "Klick auf das Feld, mit dem du malen m\xc3\xb6"
        "chtest.",
        twRect(3960, 1200, 1815, 975), 11, 0, left);
    row("Label16", "Hier kannst du per Mausklick deine Welten erschaffen.", twRect(0, 1560, 1215, 1215), 11,
        0, right);
    row("Label15", "O.K.:Welt speichern und beenden", twRect(4080, 2520, 1815, 615), 11, 0, left);
    row("Label20",
        "Eine Seite vor und zur\xc3\xbc"
        "ck.    Ganzes Fenster verschieben.",
        twRect(600, 3120, 4455, 255), 11, 0, left);
    row("Label17",
        "\xc3\x9c"
        "ber den Men\xc3\xbcpunkt \"Editor\" im Men\xc3\xbc \"Spiel\" kannst du neue Welten erschaffen oder "
        "solche laden.",
        twRect(120, 3840, 5655, 375), 11, 0, centre);
    row("Label1(4)",
        "\xc3\x9c"
        "ber das Programm",
        twRect(0, 720, 5895, 360), 18, 2, centre);
}

void TestHelp::texts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QRect, rect);
    QFETCH(int, pixels);
    QFETCH(int, style);
    QFETCH(int, align);
    // The window is never shown; places, fonts and texts are there once it is constructed.
    HelpWindow w;
    auto* label = w.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text().toUtf8(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // pos() counts from the label's page, as do the rectangles in the table.
    QCOMPARE(label->pos(), rect.topLeft());
    QCOMPARE(label->width(), rect.width());
    // At most the descenders of a last line may reach below the designed height.
    QVERIFY(label->height() >= rect.height() && label->height() <= rect.height() + 2);
    QCOMPARE(label->font().pixelSize(), pixels);
    QCOMPARE(label->font().bold(), (style & 1) != 0);
    QCOMPARE(label->font().underline(), (style & 2) != 0);
    QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), align);
    QVERIFY(label->alignment() & Qt::AlignTop);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->palette().color(QPalette::WindowText), w.palette().color(QPalette::WindowText));
    // Label20 alone paints a background of its own; the others let the page show through.
    QCOMPARE(label->autoFillBackground(), name == QLatin1String("Label20"));
    if (label->autoFillBackground())
        QCOMPARE(label->backgroundRole(), QPalette::Button);
    // Wrapped at word boundaries, the text fits the label without clipping.
    const QRect need = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, label->width(), 10000),
                                         int(label->alignment()) | Qt::TextWordWrap, label->text());
    // The height of 10000 lets the text take as many lines as it wants, so `need` is what it
    // requires and not what it is given. A width beyond the label's would come from a single word
    // too long to wrap.
    QVERIFY2(need.width() <= label->width() && need.height() <= label->height(),
             qPrintable(QStringLiteral("needs %1 x %2").arg(need.width()).arg(need.height())));
}

// The licence notice, in the words every front end shows, paragraph by paragraph below the
// heading of the page about the program: each whole and on the page, none over another.
void TestHelp::licenceNoticeOnTheAboutPage()
{
    HelpWindow w;
    w.show();
    QFrame* page = w.page(4);
    // The heading comes first in the list, so the loop at the end also checks that it does not run
    // into the first paragraph.
    QList<QLabel*> shown{page->findChild<QLabel*>(QStringLiteral("Label1(4)"))};
    QVERIFY(shown.front());
    QStringList texts;
    // The labels are numbered from 1, the paragraphs from 0: paragraph 0 is in "Licence1".
    for (std::size_t i = 0; i < kemuret::licence::kDesktopNotice.size(); ++i) {
        auto* label = page->findChild<QLabel*>(QStringLiteral("Licence%1").arg(i + 1));
        QVERIFY(label);
        const std::string_view words = kemuret::licence::kDesktopNotice[i];
        // The length is passed along because a string_view need not end in a null character.
        QCOMPARE(label->text(), QString::fromUtf8(words.data(), qsizetype(words.size())));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Asks whether the label shows whenever the window does. Lying behind page 0 does not
        // count against it.
        QVERIFY(label->isVisibleTo(&w));
        shown << label;
        texts << label->text();
    }
    // What the notice has to say.
    const QString all = texts.join(QLatin1Char(' '));
    // Searched in the joined text, so it does not matter which paragraph holds which phrase.
    for (const char* must :
         {"Copyright ©", "freie Software", "GPL-3.0-or-later", "KEINE GARANTIE", "Quelltext"})
        QVERIFY2(all.contains(QString::fromUtf8(must)), must);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QLabel* label = shown[i];
        const QRect need = QFontMetrics(label->font())
                               .boundingRect(QRect(0, 0, label->width(), 10000),
                                             int(label->alignment()) | Qt::TextWordWrap, label->text());
        // Uses the height the text needs, not that of the label: a label may be taller than its
        // text and reach below the next one's top without any words colliding.
        const QRect used(label->pos(), QSize(label->width(), need.height()));
        QVERIFY2(need.width() <= label->width() && need.height() <= label->height(),
                 qPrintable(label->objectName()));
        QVERIFY2(page->rect().contains(used), qPrintable(label->objectName()));
        // bottom() is the last row still in use, so a text 20 high at y 100 ends at 119 and the
        // next may start at 120. The last label has no follower.
        if (i + 1 < shown.size())
            QVERIFY2(used.bottom() < shown[i + 1]->y(),
                     qPrintable(label->objectName() + " reaches the next"));
    }
}

void TestHelp::rulePictures()
{
    HelpWindow w;
    // The two arrays run in parallel, one entry per rule. The tops are those of Rule0 to Rule7 in
    // texts_data(), so each picture stands level with its text, and 300 twips make it 20 pixels
    // square.
    const int tops[] = {960, 1320, 1680, 2160, 2520, 3000, 3480, 3840};
    const int blocks[] = {4, 0, 3, 1, 7, 2, 5, 6};
    for (int i = 0; i < 8; ++i) {
        auto* pic = w.page(2)->findChild<PictureBox*>(QStringLiteral("block(%1)").arg(blocks[i]));
        QVERIFY(pic);
        QCOMPARE(pic->geometry(), twRect(240, tops[i], 300, 300));
        // Compared as images because QPixmap has no comparison of its own.
        QCOMPARE(pic->pixmap().toImage(), blockPixmap(blocks[i]).toImage());
        // Two null images are equal, so without this a missing picture would pass the line above.
        QVERIFY(!blockPixmap(blocks[i]).isNull());
    }
}

void TestHelp::pictures()
{
    HelpWindow w;
    struct {
        const char* name;
        int page;
        QRect rect;
    } const pics[] = {
        {"Image1(0)", 0, twRect(240, 2040, 4905, 1080)},
        {"Image2", 1, twRect(1440, 2760, 2985, 1485)},
        {"Image3", 3, twRect(1320, 1080, 2535, 1845)},
    };
    for (const auto& p : pics) {
        auto* label = w.page(p.page)->findChild<PictureBox*>(QString::fromLatin1(p.name));
        QVERIFY2(label, p.name);
        QCOMPARE(label->geometry(), p.rect);
        // Box and pixmap have the same size, so the picture is neither scaled nor cut.
        QCOMPARE(label->pixmap().size(), p.rect.size());
    }
    QCOMPARE(w.page(1)->findChild<PictureBox*>(QStringLiteral("Image2"))->pixmap().toImage(),
             assetPixmap(QStringLiteral("pyramid_palms.xpm")).toImage());
    QCOMPARE(w.page(3)->findChild<PictureBox*>(QStringLiteral("Image3"))->pixmap().toImage(),
             assetPixmap(QStringLiteral("editor_small.xpm")).toImage());

    // The top of the help window: a dark title bar over grey buttons.
    const QImage top = drawHelpTop().toImage();
    // This is the size of Image1(0) in the table: 4905 / 15 by 1080 / 15.
    QCOMPARE(top.size(), QSize(327, 72));
    QCOMPARE(top.pixelColor(10, 12), QColor(0, 0, 128));
    int white = 0;
    // One white pixel in this row is enough, since the exact shape of the letters depends on the
    // font.
    for (int x = 100; x < 230; ++x) white += top.pixelColor(x, 13) == QColor(255, 255, 255) ? 1 : 0;
    QVERIFY2(white > 0, "the caption \"Hilfe\" is drawn in the title bar");
    // "Hilfe" is joined to its page: no page border under it, but under "Geschichte".
    const int pageTop = 4 + 18 + 24;
    // pageTop is 46. The first point lies below "Hilfe"; the second is the middle of "Geschichte",
    // x 112 in the real window, moved right by the 4 pixels used in both directions.
    QVERIFY(top.pixelColor(40, pageTop) != QColor(0, 0, 0));
    QCOMPARE(top.pixelColor(4 + 112, pageTop), QColor(0, 0, 0));
}

void TestHelp::editorLinesAreWhite()
{
    HelpWindow w;
    // grab() draws the page by itself, so it need neither be shown nor be in front.
    const QImage page = w.page(3)->grab().toImage();
    // Both ends of each line in twips, as x1, y1, x2, y2.
    const int lines[6][4] = {{4080, 1800, 3600, 1920}, {4080, 2760, 3720, 2640}, {1200, 1920, 2400, 2040},
                             {1920, 3000, 3000, 2880}, {2040, 2880, 1920, 3000}, {2400, 2820, 3240, 3120}};
    for (const auto& l : lines) {
        // The middle of each line, clear of the texts; Line3's runs over the picture.
        const QPoint mid((tw(l[0]) + tw(l[2])) / 2, (tw(l[1]) + tw(l[3])) / 2);
        // For the first line the ends are (272, 120) and (240, 128), so the pixel looked at is
        // (256, 124).
        QCOMPARE(page.pixelColor(mid), QColor(255, 255, 255));
    }
    // A bare corner of the page must be grey, or the white found above would prove nothing.
    QCOMPARE(page.pixelColor(5, 5), QColor(192, 192, 192));
}

void TestHelp::picturesStayCrispOnAScaledScreen()
{
    // The scale factor is fixed for a process, so the 2x pictures come from a second run.
    QTemporaryDir dir;
    QProcess child;
    // setProcessEnvironment() replaces the whole environment, so the child's starts as a copy of
    // this one, with two values changed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    // The child draws without a display, whatever platform this run uses.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // Starts this same program; main() sees the switch and saves the pictures instead of running
    // tests.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--grab-scaled"), dir.path()});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);

    // Only the 1x files are listed, and the names of their 2x partners are derived from them. The
    // names required next cover all three windows; without them an empty list would pass the loop.
    const QStringList ones = QDir(dir.path()).entryList({QStringLiteral("*_1.png")});
    for (const char* name : {"hilfe_Image1(0)_1.png", "hilfe_Image3_1.png", "hilfe_block(6)_1.png",
                             "about_master_1.png", "Sieg_Image2_1.png"})
        QVERIFY2(ones.contains(QString::fromLatin1(name)), name);
    for (const QString& file : ones) {
        const QImage one(dir.filePath(file));
        const QImage two(
            dir.filePath(QString(file).replace(QStringLiteral("_1.png"), QStringLiteral("_2.png"))));
        QCOMPARE(two.size(), one.size() * 2);
        // Every picture pixel is a 2 x 2 square of its own colour, never a blend of neighbours.
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                // `d` walks through the square: d % 2 is the column and d / 2 the row, so 3 is the
                // lower right pixel (2x + 1, 2y + 1).
                for (int d = 0; d < 4; ++d) {
                    if (two.pixel(2 * x + d % 2, 2 * y + d / 2) != one.pixel(x, y))
                        QFAIL(qPrintable(
                            QStringLiteral("%1: pixel (%2, %3) is smoothed").arg(file).arg(x).arg(y)));
                }
            }
        }
    }
}

void TestHelp::oneWindowThroughTheMenu()
{
    MainWindow main;
    main.show();
    auto* how = main.findChild<QAction*>(QStringLiteral("menuhow"));
    QVERIFY(how && how->isEnabled());
    how->trigger();
    auto* first = main.findChild<HelpWindow*>();
    QVERIFY(first && first->isVisible());
    // Marks this window: a newly made one would have page 0 in front, so finding page 3 there
    // after the second trigger shows that the old one was kept as it was.
    first->topicButton(3)->click();
    how->trigger();
    QCOMPARE(main.findChildren<HelpWindow*>().size(), 1);
    QCOMPARE(main.findChild<HelpWindow*>(), first);
    QCOMPARE(topAt(first, QPoint(196, 180)), first->page(3));
    // The game's timer keeps running while the help is open.
    QVERIFY(main.tickTimer()->isActive());

    first->okButton()->click();
    // Closing only schedules the deletion. Until it is carried out the old window is still a child
    // of the main window and would be found.
    drainDeletes();
    QVERIFY(main.findChildren<HelpWindow*>().isEmpty());
    how->trigger();
    auto* second = main.findChild<HelpWindow*>();
    QVERIFY(second && second->isVisible());
    // A window made anew starts on page 0; nothing is kept from the one closed on page 3.
    QCOMPARE(topAt(second, QPoint(196, 180)), second->page(0));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Checked after the QApplication is made, since the grabs need widgets, and before qExec(),
    // which does not know this switch.
    if (argc == 3 && qstrcmp(argv[1], "--grab-scaled") == 0)
        return saveScaledGrabs(QString::fromLocal8Bit(argv[2]));
    // Sizes in points then give the same number of pixels whatever resolution the screen reports.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestHelp test;
    // QTEST_MAIN would include this, but it leaves no room for the switch above, so main() is
    // written out here.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_help.moc"
