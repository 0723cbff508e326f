/*
 * Fills the pages in one pass over the sections, counting the lines used on the last page.
 */
#include "race/output/RaceResultsPages.h"

std::vector<std::vector<PrintLine>> PaginateRaceResults(const std::vector<std::size_t>& sectionRows,
                                                        int bodyLines, int titleLines) {
    std::vector<std::vector<PrintLine>> pages(1);
    int used = 0;
    const int head = titleLines + 1;
    const auto newPage = [&] {
        if (!pages.back().empty())
            pages.emplace_back();
        used = 0;
    };
    const auto putHead = [&](std::size_t section, bool continued) {
        pages.back().push_back({PrintLine::Kind::Title, section, 0, continued});
        pages.back().push_back({PrintLine::Kind::Headings, section, 0, continued});
        used += head;
    };
    for (std::size_t section = 0; section < sectionRows.size(); ++section) {
        // A section without rows needs room for its head only.
        const int needed = head + (sectionRows[section] > 0 ? 1 : 0);
        if (used > 0 && used + needed > bodyLines)
            newPage();
        putHead(section, false);
        for (std::size_t row = 0; row < sectionRows[section]; ++row) {
            // With five body lines and a head of three, two rows fit and the third opens a new
            // page. The second condition lets a first row follow its head even when the body is
            // too small, so no head is left alone.
            if (used + 1 > bodyLines && used > head) {
                newPage();
                putHead(section, true);
            }
            pages.back().push_back({PrintLine::Kind::Row, section, row, false});
            ++used;
        }
    }
    return pages;
}
