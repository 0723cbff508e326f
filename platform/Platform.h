#pragma once

class TickCounter;
class WallClock;
class ApplicationLocation;
class Shell;
class HelpViewer;
class Registry;
class SerialPorts;
class Automation;

// Everything the program takes from the operating system, handed to the main
// window as one bundle: the real implementations in SystemPlatform, fakes in tests.
struct Platform {
    TickCounter& tickCounter;
    WallClock& wallClock;
    ApplicationLocation& location;
    Shell& shell;
    HelpViewer& help;
    Registry& registry;
    SerialPorts& serialPorts;
    Automation& automation;
};
