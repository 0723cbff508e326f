#pragma once

// The serial devices behind the port numbers COM1, COM2, ...
class SerialPorts {
public:
    virtual ~SerialPorts() = default;
};
