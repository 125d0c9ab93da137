// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's tests hold its field to.
#pragma once

#include "game/rules/tiles.h"
#include "ui/editor/editorfield.h"
#include "ui/editor/editorwindow.h"

namespace kemuret::testing {

// The field shows the world of the document and nothing else.
inline bool fieldShowsDocument(const ui::EditorWindow& e)
{
    const WorldCodes& w = e.document().world(e.currentWorld());
    for (int i = 0; i < kCells; ++i)
        if (e.field()->cell(i) != block(w[static_cast<std::size_t>(i)]))
            return false;
    return true;
}

}  // namespace kemuret::testing
