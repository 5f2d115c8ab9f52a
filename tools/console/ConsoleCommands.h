// The console's commands: memory display and entry, I/O ports, registers, variables,
// version and help. They run on the command thread and write through their host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ConsoleDevice.h"
#include "ConsoleVariables.h"

namespace keltra::console {

// What a running command needs from its console.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual void Put(const char* text) = 0;
    // A key or the closing window asks the command to end (checked per row and item).
    virtual bool StopRequested() const = 0;
    // Switches the interactive entry on (address, width 1/2/4, step).
    virtual void BeginEntry(uint32_t address, int width, uint32_t step) = 0;
    virtual void EndEntry() = 0;
};

// The command keywords in help order.
extern const char* const kCommandNames[20];

class ConsoleCommands {
public:
    ConsoleCommands(ConsoleDevice& device, ConsoleVariables& vars, CommandHost& host);

    // Runs one command; tokens[0] is the keyword, argc counts it. False for an unknown one.
    bool Run(const std::vector<std::string>& tokens, int argc);

    static bool IsDisplay(const std::string& keyword);
    static bool IsEnter(const std::string& keyword);
    // d, reg and pci hold the serial link's command-active flag.
    static bool HoldsLink(const std::string& keyword);

    // Writes the value at the entry address as " %02lX:" (by width); false when unreadable.
    bool ShowEntryValue(uint32_t address, int width);
    // ReadMemory and WriteMemory with "Invalid address!" on the console.
    bool Read(uint32_t address, uint32_t* value, int width);
    bool Write(uint32_t address, uint32_t value, int width);

private:
    void Putf(const char* format, ...);
    bool Eval(const std::string& text, uint32_t* value) const;
    void Display(const std::vector<std::string>& t, int argc, int width);
    void Enter(const std::vector<std::string>& t, int argc, int width);
    void PortRead(const std::vector<std::string>& t, int argc, int width);
    void PortWrite(const std::vector<std::string>& t, int argc, int width);
    void Register(const std::vector<std::string>& t, int argc, bool pci);
    void Vars();
    void Version();
    void Help(const std::vector<std::string>& t, int argc);
    // One row layout for memory (most significant byte first) and ports (least first).
    struct Rows;

    ConsoleDevice& m_device;
    ConsoleVariables& m_vars;
    CommandHost& m_host;
    uint32_t m_port = 0; // the port after the last one read
};

} // namespace keltra::console
