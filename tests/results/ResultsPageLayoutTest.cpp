#include "results/ResultsPageLayout.h"

#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const PageRows& rows, std::ostream* out) {
    *out << "{" << rows.first << ", " << rows.count << "}";
}

void PrintTo(const ColumnPlace& place, std::ostream* out) {
    *out << "{x " << place.x << ", width " << place.width << ", line " << place.line << "}";
}

namespace {

struct PagingCase {
    const char* what;
    std::size_t rows;
    double bodyHeight;
    double rowHeight;
    std::vector<PageRows> pages;
};

TEST(PaginateRowsTest, FillsEachPageWithWholeRows) {
    const std::vector<PagingCase> cases = {
        {"an empty list is one page", 0, 100, 10, {{0, 0}}},
        {"one row", 1, 100, 10, {{0, 1}}},
        {"two full pages", 20, 100, 10, {{0, 10}, {10, 10}}},
        {"one row over", 21, 100, 10, {{0, 10}, {10, 10}, {20, 1}}},
        {"a row that nearly fits goes on",
         60,
         99.9,
         10,
         {{0, 9}, {9, 9}, {18, 9}, {27, 9}, {36, 9}, {45, 9}, {54, 6}}},
        {"a row taller than the page still gets a page", 3, 5, 10, {{0, 1}, {1, 1}, {2, 1}}},
        {"no body at all", 2, -4, 10, {{0, 1}, {1, 1}}},
        {"a row without height never loops", 2, 100, 0, {{0, 1}, {1, 1}}},
    };
    for (const PagingCase& test : cases)
        EXPECT_EQ(PaginateRows(test.rows, test.bodyHeight, test.rowHeight), test.pages)
            << test.what;
}

struct ColumnCase {
    const char* what;
    std::vector<double> natural; // rank, number, name, time, splits…, note
    double pageWidth;
    std::vector<ColumnPlace> places;
    int linesPerRow;
};

TEST(LayOutColumnsTest, PlacesTheColumnsAcrossThePage) {
    const std::vector<ColumnCase> cases = {
        {"everything on one line, the note takes the rest",
         {10, 10, 50, 20, 20, 20, 40},
         300,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 50, 0},
          {85, 20, 0},
          {110, 20, 0},
          {135, 20, 0},
          {160, 140, 0}},
         1},
        {"split cells as wide as the widest split",
         {10, 10, 50, 20, 15, 25, 40},
         300,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 50, 0},
          {85, 20, 0},
          {110, 25, 0},
          {140, 25, 0},
          {170, 130, 0}},
         1},
        {"a long name and a long note share the room by their lengths",
         {10, 10, 150, 20, 90},
         200,
         {{0, 10, 0}, {15, 10, 0}, {30, 87.5, 0}, {122.5, 20, 0}, {147.5, 52.5, 0}},
         1},
        {"a short name keeps its width beside a very long note",
         {10, 10, 20, 20, 500},
         200,
         {{0, 10, 0}, {15, 10, 0}, {30, 20, 0}, {55, 20, 0}, {80, 120, 0}},
         1},
        {"too many splits wrap onto lines of their own, under the name",
         {10, 10, 50, 20, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 40},
         300,
         {{0, 10, 0},
          {15, 10, 0},
          {30, 50, 0},
          {85, 20, 0},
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
          {110, 190, 0}},
         3},
    };
    for (const ColumnCase& test : cases) {
        const ColumnLayout layout = LayOutColumns(test.natural, {test.pageWidth, 5, 30});
        EXPECT_EQ(layout.columns, test.places) << test.what;
        EXPECT_EQ(layout.linesPerRow, test.linesPerRow) << test.what;
        for (const ColumnPlace& place : layout.columns)
            EXPECT_LE(place.x + place.width, test.pageWidth) << test.what;
    }
}

} // namespace
