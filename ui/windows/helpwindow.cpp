// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/helpwindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/paint/pictures.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/look.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pushbutton.h"
#include "ui/widgets/twips.h"
#include "ui/windows/caption.h"
#include "ui/windows/placement.h"

namespace kemuret::ui {

namespace {

// Builds the help window as a stack of overlapping pages with one button for each topic, and draws
// a picture of such a window's top for use inside the pages. Button i and page i belong together,
// and showTopic brings both to the front, so no page is ever hidden. The window and the picture
// use the same helpers for buttons, pages and the grey, which keeps them alike. Stacking follows
// the order of creation, so the order of the constructor's loops matters.
const QColor kGrey = colour(look::kGrey);

void fillGrey(QWidget* w)
{
    // A plain child widget paints no background of its own; without this a page would let the
    // pages beneath show through.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kGrey);
    w->setPalette(pal);
}

// The index picks the caption and place from the shared topics, unchecked, and goes into the
// object name, as in Command1(3). Tab focus alone means a mouse click does not take the focus from
// where it is.
QPushButton* makeTopicButton(QWidget* parent, int index)
{
    const look::HelpTopic& t = look::helpTopics()[static_cast<std::size_t>(index)];
    auto* b = new PushButton(qs(t.caption), parent);
    b->setObjectName(QStringLiteral("Command1(%1)").arg(index));
    b->setFont(fontOf(look::kTopicStyle));
    b->setGeometry(pixelRect(t.button));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QFrame* makePage(QWidget* parent, int index)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QStringLiteral("Panel3D1(%1)").arg(index));
    p->setFrameStyle(QFrame::Box | QFrame::Plain);
    p->setLineWidth(1);
    fillGrey(p);
    // Each page gets the same area, so the one on top covers the others.
    p->setGeometry(pixelRect(look::kHelpPageArea));
    p->setFocusPolicy(Qt::TabFocus);
    return p;
}

// The white lines of the editor page, from the texts to the parts of the picture.
class PageLines : public QWidget {
public:
    // The span does not own the lines, so their storage must outlive this widget. The parent needs
    // its final size already, because its rectangle is copied once and not followed.
    PageLines(QWidget* parent, std::span<const look::Line> lines) : QWidget(parent), lines_(lines)
    {
        setObjectName(QStringLiteral("Lines"));
        // The widget covers the whole page, so without this it would catch the mouse for
        // everything below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(colour(look::kWhite), 1));
        for (const look::Line& l : lines_) p.drawLine(tw(l.x1), tw(l.y1), tw(l.x2), tw(l.y2));
    }

private:
    std::span<const look::Line> lines_;
};

}  // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setUpWindow(this, look::helpWindow());
    // Closing the window destroys it, so a plain pointer to it must not be used after okClicked.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(helpIcon());

    // Created from the bottom of the stacking order up: the last one created lies on top.
    for (int i = kTopics - 1; i >= 1; --i)
        topicButtons_[static_cast<std::size_t>(i)] = makeTopicButton(this, i);
    // Pages come after the other topic buttons and so lie over them; page 0 is made last and ends
    // on top. Button 0 follows it, which gives the same front pair as showTopic(0).
    for (int i = kTopics - 1; i >= 0; --i) pages_[static_cast<std::size_t>(i)] = makePage(this, i);
    topicButtons_[0] = makeTopicButton(this, 0);
    // The cast is unchecked: the first element of the description must be the button.
    okButton_ = static_cast<QPushButton*>(makeElement(this, look::helpWindow().elements[0]));
    okButton_->setFocusPolicy(Qt::TabFocus);

    // Drawn once and passed to each makeElement call, which uses it for the help bar kind.
    const QPixmap bar = drawHelpTop();
    for (int i = 0; i < kTopics; ++i) {
        const look::HelpPage& page = look::helpPages()[static_cast<std::size_t>(i)];
        QFrame* panel = pages_[static_cast<std::size_t>(i)];
        for (const look::Element& e : page.elements) {
            // Stacking follows the list, so a picture must come before the texts that are to lie
            // above the lines.
            makeElement(panel, e, bar);
            // The editor's lines lie above its picture, below its texts.
            if (e.kind == look::Element::Kind::Picture && !page.lines.empty())
                new PageLines(panel, page.lines);
        }
    }

    for (int i = 0; i < kTopics; ++i)
        connect(topicButtons_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { showTopic(i); });
    connect(okButton_, &QPushButton::clicked, this, &HelpWindow::okClicked);

    // Tab order: the pages, the topic buttons, then "O.K.".
    QList<QWidget*> chain;
    for (QFrame* p : pages_) chain << p;
    for (QPushButton* b : topicButtons_) chain << b;
    chain << okButton_;
    // Each call puts the second widget right after the first, so the pairs must be linked from
    // front to back.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
    pages_[0]->setFocus();
    // Needs the finished children and size, as it may move them into a body and make the window
    // taller; placing comes after that.
    Caption::give(this);
    placeOnParentScreen(this, screenPlace(look::helpWindow()), parent);
}

void HelpWindow::showTopic(int index)
{
    if (index < 0 || index >= kTopics)
        return;
    // The page goes first, then its button; the other way round the page would cover the button
    // where they overlap. An index out of range changes nothing.
    pages_[static_cast<std::size_t>(index)]->raise();
    topicButtons_[static_cast<std::size_t>(index)]->raise();
}

void HelpWindow::okClicked()
{
    close();
}

// Needs a running QApplication, because it builds real widgets and a pixmap.
QPixmap drawHelpTop()
{
    constexpr int kWidth = look::kHelpBar.width, kHeight = look::kHelpBar.height;
    constexpr int kFrame = look::kHelpBar.frame, kBar = look::kHelpBar.caption;
    QPixmap pic(kWidth, kHeight);
    pic.fill(kGrey);
    QPainter p(&pic);

    // A raised dialog frame on the left, top and right; the picture ends inside the window.
    auto frameLine = [&](int inset, const QColor& lightSide, const QColor& darkSide) {
        p.setPen(lightSide);
        p.drawLine(inset, inset, kWidth - 1 - inset, inset);
        p.drawLine(inset, inset, inset, kHeight - 1);
        p.setPen(darkSide);
        // The dark side is drawn last and takes the top-right corner. There is no bottom line, and
        // the sides run down to the last row.
        p.drawLine(kWidth - 1 - inset, inset, kWidth - 1 - inset, kHeight - 1);
    };
    frameLine(0, QColor(223, 223, 223), QColor(0, 0, 0));
    frameLine(1, QColor(255, 255, 255), QColor(128, 128, 128));

    const QRect bar(kFrame, kFrame, kWidth - 2 * kFrame, kBar);
    p.fillRect(bar, QColor(0, 0, 128));
    p.setPen(Qt::white);
    p.setFont(classicFont("MS Sans Serif", 8.25, true));
    p.drawText(bar, Qt::AlignCenter, qs(look::helpWindow().caption));

    // The client area, built from the same buttons and page as the window: "Hilfe" in front.
    QWidget client;
    fillGrey(&client);
    // Both side frames are taken from the width, but only the top frame and the caption from the
    // height, since the picture has no bottom frame.
    client.resize(kWidth - 2 * kFrame, kHeight - kFrame - kBar);
    // The constructor's order again: the other buttons, the page, then button 0 in front. The
    // widgets are children of the local client and go with it on return.
    for (int i = look::kHelpBarTopics - 1; i >= 1; --i) makeTopicButton(&client, i);
    QFrame* page = makePage(&client, 0);
    page->setFocusPolicy(Qt::NoFocus);
    makeTopicButton(&client, 0);
    // Renders the client and its children without ever showing it, offset past the frame and
    // caption drawn above.
    client.render(&p, QPoint(kFrame, kFrame + kBar));
    return pic;
}

}  // namespace kemuret::ui
