#pragma once

#include "platform/TColor.h"

#include <QRect>
#include <QString>
#include <cstdint>

// Which change of the light barrier's DSR line gives a command ("Alg"). The values
// are those stored; a stored value none of these has is kept as it is and disables
// the barrier.
enum class DsrTrigger : std::int32_t {
    OnDsrOn = 0,      // "Ein": act when DSR goes on
    OnDsrOff = 1,     // "Aus": act when DSR goes off
    SplitOnDsrOn = 2, // "Mit Split": DSR on splits while a run is going
};

// Every setting the program keeps between runs, with the design values that apply
// when nothing is stored.
struct Settings {
    static constexpr int minimumWidth = 800;
    static constexpr int minimumHeight = 418;

    std::uint8_t Port = 0; // COMn; 0 for no light barrier
    DsrTrigger TriggerAlgorithm = DsrTrigger::OnDsrOn;
    std::int32_t SplitLimit = 0; // laps per run; 0 for no limit
    QRect window{0, 0, minimumWidth, minimumHeight};
    bool SoundEnabled = true;
    TColor WindowColor = Colors::clBlack;
    TColor DigitColor = Colors::clYellow;
    TColor DimDigitColor = Colors::clDarkGray;
    std::int32_t Acc = 2; // 0 seconds, 1 tenths, 2 hundredths
    std::uint32_t deadTimeMs = 0;
    // The live results page's port on the local network; 0 keeps its server off.
    std::uint32_t WebPort = 0;
    // The address of this computer the page listens on; empty for every address.
    QString WebAddress;
    // A run was still going when the program last ended: the recovery button shows.
    bool stampTimeSet = false;
    // Where the race is published ("mqtt://host:1883/race-name"); empty for nowhere.
    QString MqttBroker;
    // The certificate authorities that vouch for a TLS broker; empty for the system's.
    QString MqttCaFile;

    bool operator==(const Settings&) const = default;
};
