// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor says, as both front ends show it: the question before a save, and what
// opening a file tells, with German numbers.
#include <gtest/gtest.h>

#include "game/check/editorwords.h"

using namespace kemuret;

// Builds small lists of findings and world numbers, passes them to the editor's text functions and
// compares the German wording. Exact equality is used for one short question; the long texts are
// searched for the fragments that matter, so other wording may change freely.
TEST(EditorWords, TheSaveQuestionHasOneLinePerWorldHeadedByItsWorstGrade)
{
    // World 2 gets its grades out of order, so the heading "Fehler" must come from the worst one
    // and not the first or last, while the messages keep the order given.
    const std::vector<WorldFinding> findings = {
        {2, Severity::Note, "Eins."},
        {2, Severity::Error, "Zwei."},
        {2, Severity::Warning, "Drei."},
        {5, Severity::Warning, "Vier."},
    };
    const editor::UnplayableQuestion q = editor::unplayableQuestion(findings);
    EXPECT_EQ(
        q.text,
        "Nicht jede Welt ist so spielbar:\n\nWelt 2 (Fehler): Eins. Zwei. Drei.\nWelt 5 (Warnung): Vier.\n\n"
        "Trotzdem speichern?");
    EXPECT_EQ(q.details, "");
}

TEST(EditorWords, MoreThanFifteenWorldsAreCountedAndAllGoToTheDetails)
{
    std::vector<WorldFinding> findings;
    // With 17 worlds the text names 1 to 15 and counts the other 2.
    for (int w = 1; w <= 17; ++w) findings.push_back({w, Severity::Warning, "X."});
    const editor::UnplayableQuestion q = editor::unplayableQuestion(findings);
    EXPECT_NE(q.text.find("Welt 15 (Warnung): X.\n… und 2 weitere Welten.\n\nTrotzdem"), std::string::npos)
        << q.text;
    EXPECT_EQ(q.text.find("Welt 16"), std::string::npos);
    EXPECT_NE(q.details.find("Welt 17 (Warnung): X."), std::string::npos);
}

TEST(EditorWords, OpeningTellsInGermanNumbers)
{
    const std::string many = editor::manyWorldsQuestion("/a/b.gam", 1234567);
    EXPECT_NE(many.find("Die Datei enthält 1.234.567 Welten:\n/a/b.gam\n"), std::string::npos) << many;
    // 1,234,567 lines of 300 cells plus CR LF are 372,839,234 bytes, or 372,8 in millions.
    EXPECT_NE(many.find("etwa 372,8 MB groß"), std::string::npos) << many;
    EXPECT_NE(editor::manyWorldsQuestion("x", 1001).find("1.001 Welten"), std::string::npos);

    EXPECT_NE(editor::emptiedText({3}).find("\n\nWelt 3"), std::string::npos);
    std::vector<int> worlds;
    for (int w = 1; w <= 25; ++w) worlds.push_back(w);
    const std::string emptied = editor::emptiedText(worlds);
    EXPECT_NE(emptied.find("Welten 1, 2, 3"), std::string::npos) << emptied;
    EXPECT_NE(emptied.find("19, 20 … (25 insgesamt)"), std::string::npos) << emptied;
    // The list stops after 20 numbers, and the total of 25 cannot match "21" by accident.
    EXPECT_EQ(emptied.find("21"), std::string::npos);
}
