#pragma once

#include <cstdint>

// A colour in the Windows layout: red in the lowest byte, then green, then blue.
// A top byte of 0xFF marks a system colour whose low byte is the system colour
// index; these follow the application palette.
using TColor = std::uint32_t;

namespace Colors {

constexpr TColor rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return TColor{red} | (TColor{green} << 8) | (TColor{blue} << 16);
}

constexpr TColor systemColorFlag = 0xFF000000u;
constexpr TColor clBtnFace = systemColorFlag | 15u;
constexpr TColor clBtnShadow = systemColorFlag | 16u;
constexpr TColor clBtnHighlight = systemColorFlag | 20u;
constexpr TColor clWindowFrame = systemColorFlag | 6u;
constexpr TColor clWindowText = systemColorFlag | 8u;

constexpr TColor clBlack = rgb(0, 0, 0);
constexpr TColor clWhite = rgb(255, 255, 255);
constexpr TColor clGreen = rgb(0, 128, 0);
constexpr TColor clYellow = rgb(255, 255, 0);
constexpr TColor clRed = rgb(255, 0, 0);
constexpr TColor clSilver = rgb(192, 192, 192);
constexpr TColor clGray = rgb(128, 128, 128);
constexpr TColor clOlive = rgb(128, 128, 0);
constexpr TColor clDarkGray = rgb(64, 64, 64);

} // namespace Colors
