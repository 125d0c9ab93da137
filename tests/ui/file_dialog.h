// SPDX-License-Identifier: GPL-3.0-or-later
// Answering Qt's file dialog as a player does: by typing the name.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>

namespace kemuret::testing {

// Types `name` into the dialog's name field and accepts, once the dialog's loop runs.
// selectFile() is no answer: it leaves the field alone once the field has the focus, and
// waits for the folder view to name an existing file, so the dialog may stay open.
inline bool typeAndAccept(QFileDialog* dialog, const QString& name)
{
    auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!field)
        return false;
    field->setText(name);
    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    return true;
}

}  // namespace kemuret::testing
