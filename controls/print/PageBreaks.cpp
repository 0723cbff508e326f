/*
 * Breaks the sections into pages in a single pass, tracking only the height used on the current
 * page and never returning to an earlier one.
 */
#include "controls/print/PageBreaks.h"

std::vector<PageBlocks> PaginateSections(const std::vector<SectionHeights>& sections,
                                         double bodyHeight) {
    std::vector<PageBlocks> pages(1);
    double used = 0;
    const auto newPage = [&] {
        if (!pages.back().empty())
            pages.emplace_back();
        used = 0;
    };
    for (std::size_t section = 0; section < sections.size(); ++section) {
        const SectionHeights& heights = sections[section];
        const double first = heights.rows.empty() ? 0 : heights.rows.front();
        // With a body of 100, 70 used, a head of 20 and a first row of 15, the sum of 105 moves
        // the section to a new page.
        if (used > 0 && used + heights.head + first > bodyHeight)
            newPage();
        const auto putHead = [&](bool continued) {
            pages.back().push_back({PageBlock::Kind::Head, section, 0, continued});
            used += heights.head;
        };
        putHead(false);
        bool rowOnPage = false;
        for (std::size_t row = 0; row < heights.rows.size(); ++row) {
            // rowOnPage stays true after a break because the row that caused it is placed at once,
            // without a second check.
            if (rowOnPage && used + heights.rows[row] > bodyHeight) {
                newPage();
                putHead(true);
            }
            pages.back().push_back({PageBlock::Kind::Row, section, row, false});
            used += heights.rows[row];
            rowOnPage = true;
        }
    }
    return pages;
}
