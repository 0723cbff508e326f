#pragma once

class TickCounter;
class WallClock;
class ApplicationLocation;
class Shell;
class HelpViewer;
class Registry;
class SerialPorts;
class Automation;
class ModuleLoader;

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
    // Every part of the program that lives in a module of its own is loaded here.
    ModuleLoader& modules;
};
