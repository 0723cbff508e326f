#pragma once

#include <cstddef>
#include <vector>

// A printed list broken into pages, kept apart from the painting so that it can be
// checked without a printer. A list is one or more sections (a category, or the whole
// list), each a head (its title, its column headings) and rows of any height (a long
// name takes more lines than a short one); heights in any one unit.
struct SectionHeights {
    double head = 0;
    std::vector<double> rows;
};

// One block on a page: a section's head, or one of its rows.
struct PageBlock {
    enum class Kind { Head, Row };
    Kind kind = Kind::Row;
    std::size_t section = 0;
    std::size_t row = 0;    // for a row
    bool continued = false; // a head repeated on a further page

    friend bool operator==(const PageBlock&, const PageBlock&) = default;
};

using PageBlocks = std::vector<PageBlock>;

// Fills each page with whole rows. A section starts with its head, on a new page when
// the head and the first row do not fit on this one; a section that goes on over a
// page break repeats its head there. A page takes at least one row after a head, so a
// row taller than the body still prints (cut) instead of never. No sections: one empty
// page; a section without rows: its head alone.
std::vector<PageBlocks> PaginateSections(const std::vector<SectionHeights>& sections,
                                         double bodyHeight);
