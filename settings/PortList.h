#pragma once

#include <QStandardItemModel>
#include <cstdint>

class SerialPorts;

// The entries of the light-barrier port list: "Kein" (no light barrier), then COMn
// for each port found present at start-up and for the configured port, present or
// not, in ascending order. Beside each name
// stand the device the number means on this machine and what that device is, so
// the operator can tell the adapters apart; a port held by another program says so.
//
// Column 0 is the entry's name, the one the closed list shows; the port number is
// kept with it, so the descriptions never have to be parsed.
class PortList final : public QStandardItemModel {
    Q_OBJECT
public:
    enum Column { NameColumn, DeviceColumn, DescriptionColumn, ColumnCount };
    static constexpr int noPortRow = 0;

    // availablePorts: bit n - 1 set when COMn was found; the upper 16 bits hold the
    // highest number found. The entries stay as they are for the program's life.
    explicit PortList(std::uint32_t availablePorts, QObject* parent = nullptr);

    // Lists COM<port> as well, in its place, unless it is listed already; the
    // configured port must be there to be kept, also when its adapter is missing.
    void ensureListed(int port);

    // Fills in what each listed port stands for now. portInUse is the port this
    // program holds open (0 for none): it is in use, not busy.
    void describe(SerialPorts& ports, int portInUse);

    // The port number of a row; 0 for "Kein" and for no row.
    int portAt(int row) const;
    // The row of COM<port>; -1 when the port is not listed.
    int rowOf(int port) const;
};
