/*
 * Runs one modal message box and turns the pressed button into a MessageResult: Yes or No for a
 * question, Ok for every other kind.
 */
#include "ui/messagebox.h"

#include <QMessageBox>

namespace kemuret::ui {

MessageResult runMessageBox(QWidget* parent, const QString& text, MessageKind kind)
{
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromUtf8(kTitle));
    // Paths and file contents must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    // CR LF pairs go first: if single CRs were replaced before them, "a\r\nb" would show two line
    // breaks instead of one.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    if (kind == MessageKind::Question) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Escape counts as No, while Enter takes the default, Yes.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
    }
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageResult::Ok;
}

}  // namespace kemuret::ui
