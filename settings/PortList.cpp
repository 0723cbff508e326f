/*
 * Builds the port model row by row and finds ports by the number stored with each name. The
 * constructor lists the ports of the start-up mask, ensureListed() adds a missing one in order,
 * and describe() rewrites the texts and shades of the rows below "Kein".
 */
#include "settings/PortList.h"

#include "platform/SerialPorts.h"

#include <QBrush>

namespace {

constexpr int portRole = Qt::UserRole;

QList<QStandardItem*> entry(const QString& name, int port) {
    // All three columns get an item, as describe() uses item(row, column) without a check.
    auto* item = new QStandardItem(name);
    item->setData(port, portRole);
    return {item, new QStandardItem, new QStandardItem};
}

} // namespace

PortList::PortList(std::uint32_t availablePorts, QObject* parent)
    : QStandardItemModel(0, ColumnCount, parent) {
    appendRow(entry(QStringLiteral("Kein"), 0));
    const std::uint32_t highest = availablePorts >> 16;
    // 0x00030005 has 3 as the highest number and bits 0 and 2 set, so COM1 and COM3 are listed.
    // The limit of 16 keeps the shift within the lower half.
    for (std::uint32_t port = 1; port <= highest && port <= 16; ++port)
        if (availablePorts & (1u << (port - 1)))
            appendRow(entry(QStringLiteral("COM%1").arg(port), static_cast<int>(port)));
}

void PortList::ensureListed(int port) {
    if (port <= 0 || rowOf(port) >= 0)
        return;
    // With COM1 and COM5 listed, port 3 stops at the row of COM5 and goes in before it.
    int row = noPortRow + 1;
    while (row < rowCount() && portAt(row) < port)
        ++row;
    insertRow(row, entry(QStringLiteral("COM%1").arg(port), port));
}

void PortList::describe(SerialPorts& ports, int portInUse) {
    for (int row = noPortRow + 1; row < rowCount(); ++row) {
        const int port = portAt(row);
        const SerialPortInfo info = ports.describe(port);
        const bool busy = info.busy && port != portInUse;
        QString description = info.present ? info.description : QStringLiteral("nicht vorhanden");
        if (busy)
            description = description.isEmpty() ? QStringLiteral("belegt")
                                                : QStringLiteral("%1 – belegt").arg(description);
        item(row, DeviceColumn)->setText(info.devicePath);
        item(row, DescriptionColumn)->setText(description);
        // Greyed, yet still selectable: the other program may be ended first.
        const QVariant shade = busy || !info.present ? QVariant(QBrush(Qt::gray)) : QVariant();
        // An empty shade takes back the grey of an earlier call once the port is free again.
        for (int column = NameColumn; column < ColumnCount; ++column)
            item(row, column)->setData(shade, Qt::ForegroundRole);
    }
}

int PortList::portAt(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    return item(row, NameColumn)->data(portRole).toInt();
}

int PortList::rowOf(int port) const {
    for (int row = noPortRow + 1; row < rowCount(); ++row)
        if (portAt(row) == port)
            return row;
    return -1;
}
