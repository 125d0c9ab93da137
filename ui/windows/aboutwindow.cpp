// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/aboutwindow.h"

#include <QPushButton>
#include <cmath>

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

// The soldier may stand left of the client area (Left -40), so round rather than truncate.
int pixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setUpWindow(this, look::aboutWindow());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(helpIcon());

    // Own copies in this window's order: behind, front, left, right.
    soldierPictures_ = {waechterPixmap(0), waechterPixmap(2), waechterPixmap(3), waechterPixmap(1)};

    makeElements(this, look::aboutWindow().elements);
    okButton_ = findChild<QPushButton*>(QStringLiteral("Command1"));
    okButton_->setFocusPolicy(Qt::StrongFocus);
    connect(okButton_, &QPushButton::clicked, this, &AboutWindow::okClicked);

    soldier_ = new PictureBox(this);
    soldier_->setObjectName(qs(look::kWalkerName));
    soldier_->resize(tw(look::kWalkerSize), tw(look::kWalkerSize));

    startWalk();
    okButton_->setFocus();

    Caption::give(this);
    placeOnParentScreen(this, screenPlace(look::aboutWindow()), parent);

    walkTimer_.setInterval(look::kWalkerTickMilliseconds);
    connect(&walkTimer_, &QTimer::timeout, this, &AboutWindow::walk);
    walkTimer_.start();
}

void AboutWindow::startWalk()
{
    walker_ = look::Walker{};
    showPicture(walker_.shows);
    place();
}

void AboutWindow::walk()
{
    // The outer size, frame and caption bar included.
    const QRect outer = frameGeometry();
    walker_.step(outer.width() * look::kTwipsPerPixel, outer.height() * look::kTwipsPerPixel);
    showPicture(walker_.shows);
    place();
}

void AboutWindow::okClicked()
{
    close();
}

void AboutWindow::showPicture(Picture shows)
{
    // The window's store holds behind, front, left, right; the game's guards up, right, down, left.
    static constexpr std::array<int, 4> kStoreIndex = {0, 3, 1, 2};
    picture_ = kStoreIndex[static_cast<std::size_t>(pictureId(shows) - pictureId(kemuret::guardPicture(0)))];
    soldier_->setPixmap(soldierPictures_[static_cast<std::size_t>(picture_)]);
}

void AboutWindow::place()
{
    soldier_->move(pixels(walker_.at.x), pixels(walker_.at.y));
}

}  // namespace kemuret::ui
