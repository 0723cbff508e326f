/*
 * Converts the two exceptions an opening attempt can raise into a returned explanation, so callers
 * test a result instead of catching; an empty result means the port is open.
 */
#include "comms/PortOpening.h"

#include "comms/TComPort.h"
#include "platform/SerialPorts.h"

namespace {

SerialOpenFailure explain(const EComError& error, SerialOpenStep step, int port,
                          SerialPorts& ports) {
    // Looked up after the failure, so it describes the device as it is then.
    const SerialPortInfo info = ports.describe(port);
    return explainSerialOpenFailure(port, info, step, error.errorCode(),
                                    serialDeviceAccess(info.devicePath));
}

} // namespace

std::optional<SerialOpenFailure> OpenExplained(TComPort& ComPort, SerialPorts& ports) {
    try {
        ComPort.Open();
        return std::nullopt;
    } catch (const EComHandle& error) {
        return explain(error, SerialOpenStep::Device, ComPort.Port(), ports);
    } catch (const EComState& error) {
        return explain(error, SerialOpenStep::LineSettings, ComPort.Port(), ports);
    }
}
