#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// A separator between two digit pairs of the board: ":" after the hours, "." after
// the minutes, "," before the fraction.
struct BoardSeparator {
    QRect place;
    QChar symbol;
    // The digit in front of it, whose lit or dimmed colour it takes.
    int digitBefore = 0;
};

// Where everything of the board goes in a window of any size and aspect: the digits
// as large as the window allows (in the proportions of the main display's digits),
// the two lines of text in a band below them.
struct ScoreboardLayout {
    // The visible digits, from the tens of hours on.
    std::vector<QRect> digits;
    std::vector<BoardSeparator> separators;
    // Segment thickness and gap, grown with the digits.
    int thickness = 5;
    int separation = 1;
    QRect onCourseLine;
    QRect finisherLine;
    // The largest text that fits a line's height.
    int textPixelSize = 12;
};

// visibleDigits is 6 (whole seconds), 7 (tenths) or 8 (hundredths).
ScoreboardLayout LayOutScoreboard(QSize area, int visibleDigits);
