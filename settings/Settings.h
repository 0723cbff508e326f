#pragma once

#include "controls/TColor.h"

#include <QRect>
#include <cstdint>

// Every setting the program keeps between runs, with the design values that apply
// when nothing is stored.
struct Settings {
    static constexpr int minimumWidth = 800;
    static constexpr int minimumHeight = 418;

    std::uint8_t Port = 0; // COMn; 0 for no light barrier
    std::int32_t TriggerAlgorithm = 0;
    std::int32_t SplitLimit = 0; // laps per run; 0 for no limit
    QRect window{0, 0, minimumWidth, minimumHeight};
    bool SoundEnabled = true;
    TColor WindowColor = Colors::clBlack;
    TColor DigitColor = Colors::clYellow;
    TColor DimDigitColor = Colors::clDarkGray;
    std::int32_t Acc = 2; // 0 seconds, 1 tenths, 2 hundredths
    std::uint32_t deadTimeMs = 0;
    // A run was still going when the program last ended: the recovery button shows.
    bool stampTimeSet = false;

    bool operator==(const Settings&) const = default;
};
