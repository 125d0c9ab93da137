// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/aboutwindow.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "ui/paint/pictures.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pushbutton.h"
#include "ui/widgets/twips.h"

namespace kemuret::ui {

namespace {

QLabel* whiteText(QWidget* parent, const char* name, const QString& text, const QRect& r, const QFont& f)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 255, 255));
    label->setPalette(pal);
    label->setGeometry(r);
    return label;
}

// The soldier may stand left of the client area (Left -40), so round rather than truncate.
int pixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("about"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("Über..."));
    setWindowIcon(helpIcon());
    setFont(classicFont("MS Serif", 8.25, true));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0));
    setPalette(pal);

    // Own copies in this window's order: behind, front, left, right.
    waechter_ = {waechterPixmap(0), waechterPixmap(2), waechterPixmap(3), waechterPixmap(1)};

    label1_ = whiteText(this, "Label1", QStringLiteral("Der Tempel des Kemuret"), twRect(0, 240, 4335, 615),
                        classicFont("Times New Roman", 13.5, true));
    label2_ = whiteText(this, "Label2", QString(), twRect(0, 960, 4215, 1215),
                        classicFont("Times New Roman", 8.25, true));
    command1_ = new PushButton(QStringLiteral("O.K."), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twRect(1320, 2160, 1815, 375));
    command1_->setFocusPolicy(Qt::StrongFocus);
    connect(command1_, &QPushButton::clicked, this, &AboutWindow::okClicked);

    master_ = new PictureBox(this);
    master_->setObjectName(QStringLiteral("master"));
    master_->resize(tw(300), tw(300));

    startWalk();
    command1_->setFocus();

    setFixedSize(tw(4275), tw(3090));
    // The client area opens at (2910, 3600) twips on the screen.
    setGeometry(tw(2910), tw(3600), width(), height());

    walkTimer_.setInterval(10);
    connect(&walkTimer_, &QTimer::timeout, this, &AboutWindow::walk);
    walkTimer_.start();
}

void AboutWindow::startWalk()
{
    direction_ = 2;
    left_ = 3960;
    top_ = 0;
    showPicture(1);
    place();
    label2_->setText(QStringLiteral("Version 2.0"));
}

void AboutWindow::walk()
{
    // The outer size, frame and caption bar included.
    const QRect outer = frameGeometry();
    const int w = outer.width() * 15;
    const int h = outer.height() * 15;
    switch (direction_) {
        case 0:
            if (top_ < 10) {
                direction_ = 1;
            } else {
                showPicture(0);
                top_ -= 100;
            }
            break;
        case 1:
            if (left_ > w - 400) {
                direction_ = 2;
            } else {
                showPicture(3);
                left_ += 100;
            }
            break;
        case 2:
            if (top_ > h - 900) {
                direction_ = 3;
            } else {
                showPicture(1);
                top_ += 100;
            }
            break;
        case 3:
            if (left_ < 10) {
                direction_ = 0;
            } else {
                showPicture(2);
                left_ -= 100;
            }
            break;
        default: break;
    }
    place();
}

void AboutWindow::okClicked()
{
    close();
}

void AboutWindow::showPicture(int picture)
{
    picture_ = picture;
    master_->setPixmap(waechter_[static_cast<std::size_t>(picture)]);
}

void AboutWindow::place()
{
    master_->move(pixels(left_), pixels(top_));
}

}  // namespace kemuret::ui
