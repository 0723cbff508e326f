#pragma once

#include <cstddef>
#include <vector>

// The printed race results broken into pages, kept apart from the painting so that it can
// be checked without a printer. A line is a category's title, its column headings or one
// of its rows; heights are in lines of the body.
struct PrintLine {
    enum class Kind { Title, Headings, Row };
    Kind kind = Kind::Row;
    std::size_t section = 0;
    std::size_t row = 0;    // for a row
    bool continued = false; // a title or headings repeated on a further page

    friend bool operator==(const PrintLine&, const PrintLine&) = default;
};

// Every category starts with its title (titleLines high) and its column headings (one
// line), and starts on a new page when they and its first row do not fit on this one; a
// category that goes on over a page break repeats both there. A page takes at least one
// row, so a body too small for anything still prints. No sections: one empty page.
std::vector<std::vector<PrintLine>> PaginateRaceResults(const std::vector<std::size_t>& sectionRows,
                                                        int bodyLines, int titleLines = 2);
