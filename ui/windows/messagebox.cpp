// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/messagebox.h"

#include <QPushButton>
#include <algorithm>
#include <vector>

#include "game/rules/texts.h"
#include "ui/program/application.h"
#include "ui/widgets/look.h"
#include "ui/windows/caption.h"

namespace kemuret::ui {

namespace {

// Every box of the program: the game's caption, the text as plain text (paths and file
// contents must never be read as markup), a CR as a line break.
void setUp(QMessageBox& box, const QString& text, QMessageBox::Icon icon)
{
    box.setWindowTitle(QString::fromUtf8(kTitle));
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    // CR LF pairs go first: "a\r\nb" becomes one line break, where replacing the single CR first
    // would leave two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    box.setIcon(icon);
    Caption::give(&box);
}

}  // namespace

MessageResult runMessageBox(QWidget* parent, const QString& text, MessageKind kind)
{
    QMessageBox box(parent);
    if (kind == MessageKind::Question) {
        setUp(box, text, QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        // The button texts can only be replaced here, after setStandardButtons() has created the
        // buttons.
        if (!germanTranslationsLoaded()) {
            // Without Qt's German translations the buttons would read "Yes" and "No".
            box.button(QMessageBox::Yes)->setText(qs(texts::kYes));
            box.button(QMessageBox::No)->setText(qs(texts::kNo));
        }
        // Anything but Yes counts as No, so Escape or the close box never agrees to the question.
        return box.exec() == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
    }
    setUp(box, text, QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    if (!germanTranslationsLoaded())
        box.button(QMessageBox::Ok)->setText(qs(texts::kOk));
    box.exec();
    return MessageResult::Ok;
}

// Blocks in exec() until the box is answered. `defaultButton` and `escape` index `buttons`
// unchecked, so the list must not be empty and both must lie within it.
int askBox(QWidget* parent, const QString& text, QMessageBox::Icon icon, const QStringList& buttons,
           int defaultButton, int escape, const QString& details)
{
    QMessageBox box(parent);
    setUp(box, text, icon);
    if (!details.isEmpty())
        box.setDetailedText(details);
    // Keeps the buttons in the caller's order, since the box may arrange them by role and
    // platform.
    std::vector<QPushButton*> added;
    for (int i = 0; i < buttons.size(); ++i) {
        const auto role = i == escape ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        added.push_back(box.addButton(buttons[i], role));
    }
    box.setDefaultButton(added[static_cast<std::size_t>(defaultButton)]);
    box.setEscapeButton(added[static_cast<std::size_t>(escape)]);
    box.exec();
    // exec() gives no usable index for custom buttons, so the clicked one is looked up by pointer:
    // the third of three gives 2.
    const auto it = std::find(added.begin(), added.end(), box.clickedButton());
    return it == added.end() ? escape : static_cast<int>(it - added.begin());
}

QMessageBox* openBox(QWidget* parent, const QString& text, const QString& button)
{
    // On the heap, because the box outlives this call. It deletes itself on closing, after which
    // the returned pointer must not be used.
    auto* box = new QMessageBox(parent);
    setUp(*box, text, QMessageBox::NoIcon);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* only = box->addButton(button, QMessageBox::RejectRole);
    box->setDefaultButton(only);
    box->setEscapeButton(only);
    box->show();
    return box;
}

void tellBox(QWidget* parent, const QString& text)
{
    // The single button, index 0, is both default and escape, so the result tells nothing and is
    // dropped.
    askBox(parent, text, QMessageBox::NoIcon, {qs(texts::kOk)}, 0, 0);
}

}  // namespace kemuret::ui
