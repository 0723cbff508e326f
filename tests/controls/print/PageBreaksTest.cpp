// The page breaks of every printed list: the results list (one section, its column
// headings as the head, rows of any height) and the race results (a section per
// category, heights in lines).
#include "controls/print/PageBreaks.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The pages as "H0 R0.0 R0.1 | H0+ R0.2": a head (with "+" where it is repeated) or a
// row by section and row, pages separated by "|", an empty page as "-".
std::string shown(const std::vector<PageBlocks>& pages) {
    QStringList texts;
    for (const PageBlocks& page : pages) {
        QStringList blocks;
        for (const PageBlock& block : page)
            blocks.append(block.kind == PageBlock::Kind::Head
                              ? QStringLiteral("H%1%2")
                                    .arg(block.section)
                                    .arg(block.continued ? QStringLiteral("+") : QString())
                              : QStringLiteral("R%1.%2").arg(block.section).arg(block.row));
        texts.append(blocks.isEmpty() ? QStringLiteral("-") : blocks.join(u' '));
    }
    return texts.join(QStringLiteral(" | ")).toStdString();
}

std::vector<double> rows(std::size_t count, double height) {
    return std::vector<double>(count, height);
}

// The one section's pages holding so many rows each, in order: {9, 1} is
// "H0 R0.0 … R0.8 | H0+ R0.9".
std::string listPages(const std::vector<std::size_t>& rowsPerPage) {
    QStringList pages;
    std::size_t row = 0;
    for (const std::size_t count : rowsPerPage) {
        QStringList blocks{pages.isEmpty() ? QStringLiteral("H0") : QStringLiteral("H0+")};
        for (const std::size_t end = row + count; row < end; ++row)
            blocks.append(QStringLiteral("R0.%1").arg(row));
        pages.append(blocks.join(u' '));
    }
    return pages.join(QStringLiteral(" | ")).toStdString();
}

struct PagingCase {
    const char* what;
    std::vector<SectionHeights> sections;
    double bodyHeight;
    std::string pages;
};

// The results list: one section without a head's height of its own here, so that the
// cases read as rows per page.
TEST(PaginateSectionsTest, FillsEachPageWithWholeRows) {
    const auto list = [](std::vector<double> heights) {
        return std::vector<SectionHeights>{{0, std::move(heights)}};
    };
    const std::vector<PagingCase> cases = {
        {"an empty list is one page with its head", list({}), 100, listPages({0})},
        {"one row", list(rows(1, 10)), 100, listPages({1})},
        {"two full pages", list(rows(20, 10)), 100, listPages({10, 10})},
        {"one row over", list(rows(21, 10)), 100, listPages({10, 10, 1})},
        {"a row that nearly fits goes on", list(rows(60, 10)), 99.9,
         listPages({9, 9, 9, 9, 9, 9, 6})},
        {"a row taller than the page still gets a page", list(rows(3, 10)), 5,
         listPages({1, 1, 1})},
        {"no body at all", list(rows(2, 10)), -4, listPages({1, 1})},
        {"rows without height all fit", list(rows(2, 0)), 100, listPages({2})},
        {"a row of a long name takes two lines' room",
         list({10, 20, 10, 10, 10, 10, 10, 10, 10, 10}), 100, listPages({9, 1})},
        {"a tall row that does not fit starts the next page",
         list({10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 10}), 100, listPages({9, 2})},
        {"the head's height counts on every page", {{25, rows(10, 10)}}, 100, listPages({7, 3})},
    };
    for (const PagingCase& test : cases)
        EXPECT_EQ(shown(PaginateSections(test.sections, test.bodyHeight)), test.pages) << test.what;
}

// The race results: pages of 8 lines, a category's head (title and column headings)
// takes three.
TEST(PaginateSectionsTest, SectionsKeepTheirHeadsOnEveryPage) {
    const auto categories = [](std::vector<std::size_t> sizes) {
        std::vector<SectionHeights> sections;
        for (const std::size_t size : sizes)
            sections.push_back({3, rows(size, 1)});
        return sections;
    };
    const std::vector<PagingCase> cases = {
        {"a category starts a new page when its head and first row do not fit",
         categories({2, 6, 1}), 8, "H0 R0.0 R0.1 | H1 R1.0 R1.1 R1.2 R1.3 R1.4 | H1+ R1.5 H2 R2.0"},
        {"no categories: one empty page", categories({}), 7, "-"},
        {"a body too small still prints every row", categories({2}), 2, "H0 R0.0 | H0+ R0.1"},
        {"a category without rows is its head alone", categories({0, 1}), 8, "H0 H1 R1.0"},
    };
    for (const PagingCase& test : cases)
        EXPECT_EQ(shown(PaginateSections(test.sections, test.bodyHeight)), test.pages) << test.what;
}

} // namespace
