/*
 * Checks the arithmetic behind a printed results page: breaking a text into lines that fit a
 * width, and placing the table's columns across the page. Both take plain numbers, with text
 * measured by a function passed in, so no font or printer is involved and the expected positions
 * can be worked out by hand.
 */
#include "results/ResultsPageLayout.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace below. Without it a failed comparison would print the places in a far less readable
// form.
void PrintTo(const ColumnPlace& place, std::ostream* out) {
    *out << "{x " << place.x << ", width " << place.width << ", line " << place.line << "}";
}

namespace {

// Each letter is one unit wide, a space too.
TEST(WrapWordsTest, BreaksBetweenWordsIntoLinesThatFit) {
    // Counts characters, not bytes, so ü is one unit wide. "Anna-Lena Müller von" is exactly 20
    // wide and still fits into 20. Blanks at a break are dropped, even two of them. A word wider
    // than the line stands alone and sticks out, as it is not broken at its hyphen, and an empty
    // text still gives one line.
    const auto letters = [](const QString& text) { return static_cast<double>(text.size()); };
    const struct {
        const char* text;
        double width;
        QStringList lines;
    } cases[] = {
        {"Anna", 10, {"Anna"}},
        {"", 10, {""}},
        {"Anna-Lena Müller von Hohenzollern", 40, {"Anna-Lena Müller von Hohenzollern"}},
        {"Anna-Lena Müller von Hohenzollern", 20, {"Anna-Lena Müller von", "Hohenzollern"}},
        {"Anna-Lena Müller von Hohenzollern", 16, {"Anna-Lena Müller", "von Hohenzollern"}},
        {"Anna-Lena  Müller", 9, {"Anna-Lena", "Müller"}},
        {"Hohenzollern-Sigmaringen ist lang", 10, {"Hohenzollern-Sigmaringen", "ist lang"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapWords(QString::fromUtf8(c.text), c.width, letters), c.lines) << c.text;
}

struct ColumnCase {
    const char* what;
    // Widths the columns would take if there were room enough.
    std::vector<double> natural; // rank, number, name, time, behind, splits…, note
    double pageWidth;
    std::vector<ColumnPlace> places;
    // Lines a table row takes up: 1 plus those the wrapped splits need.
    int linesPerRow;
};

TEST(LayOutColumnsTest, PlacesTheColumnsAcrossThePage) {
    const std::vector<ColumnCase> cases = {
        {"everything on one line, the note takes the rest",
         {10, 10, 50, 20, 20, 20, 20, 40},
         300,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 50, 0},
          {85, 20, 0},
          {110, 20, 0},
          {135, 20, 0},
          {160, 20, 0},
          {185, 115, 0}},
         1},
        {"split cells as wide as the widest split",
         {10, 10, 50, 20, 20, 15, 25, 40},
         300,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 50, 0},
          {85, 20, 0},
          {110, 20, 0},
          {135, 25, 0},
          {165, 25, 0},
          {195, 105, 0}},
         1},
        {"a long name stands whole where the note keeps its least",
         {10, 10, 80, 20, 20, 60},
         200,
         {{0, 10, 0}, {15, 10, 0}, {30, 80, 0}, {115, 20, 0}, {140, 20, 0}, {165, 35, 0}},
         1},
        {"a long name and a long note share the room by their lengths",
         {10, 10, 150, 20, 20, 90},
         200,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 71.875, 0},
          {106.875, 20, 0},
          {131.875, 20, 0},
          {156.875, 43.125, 0}},
         1},
        {"a short name keeps its width beside a very long note",
         {10, 10, 20, 20, 20, 500},
         200,
         {{0, 10, 0}, {15, 10, 0}, {30, 20, 0}, {55, 20, 0}, {80, 20, 0}, {105, 95, 0}},
         1},
        {"too many splits wrap onto lines of their own, under the name",
         {10, 10, 50, 20, 20, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 40},
         300,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 50, 0},
          {85, 20, 0},
          {110, 20, 0},
          {30, 30, 1},
          {65, 30, 1},
          {100, 30, 1},
          {135, 30, 1},
          {170, 30, 1},
          {205, 30, 1},
          {240, 30, 1},
          {30, 30, 2},
          {65, 30, 2},
          {100, 30, 2},
          {135, 165, 0}},
         3},
        {"a long name leaves a short note its whole width",
         {10, 10, 150, 20, 20, 30, 30, 12},
         300,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 133, 0},
          {168, 20, 0},
          {193, 20, 0},
          {218, 30, 0},
          {253, 30, 0},
          {288, 12, 0}},
         1},
        {"a long name beside the splits shares what they leave with the note",
         {10, 10, 150, 20, 20, 30, 30, 50},
         300,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 108.75, 0},
          {143.75, 20, 0},
          {168.75, 20, 0},
          {193.75, 30, 0},
          {228.75, 30, 0},
          {263.75, 36.25, 0}},
         1},
    };
    for (const ColumnCase& test : cases) {
        const ColumnLayout layout = LayOutColumns(test.natural, {test.pageWidth, 5, 30});
        EXPECT_EQ(layout.columns, test.places) << test.what;
        EXPECT_EQ(layout.linesPerRow, test.linesPerRow) << test.what;
        // Checked apart from the table of places, so a wrong expectation that runs over the right
        // edge is noticed too.
        for (const ColumnPlace& place : layout.columns)
            EXPECT_LE(place.x + place.width, test.pageWidth) << test.what;
    }
}

} // namespace
