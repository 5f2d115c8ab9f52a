#include "ConsoleCommands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace keltra::console {

const char* const kCommandNames[20] = {"db", "dw",   "dl",  "eb",  "ew",   "el",  "ver",
                                       "?",  "help", "r",   "ib",  "iw",   "il",  "ob",
                                       "ow", "ol",   "reg", "pci", "vars", "quit"};

namespace {

const char* const kParameterError = "Parameter error!";

int WidthOf(char c) {
    return c == 'b' ? 1 : c == 'w' ? 2 : 4;
}

uint32_t WidthCode(int width) {
    return width == 1 ? 0 : width == 2 ? 1 : 2;
}

const char* ItemFormat(int width) {
    return width == 1 ? "%02X " : width == 2 ? "%04X " : "%08X ";
}

const char* EntryFormat(int width) {
    return width == 1 ? " %02X:" : width == 2 ? " %04X:" : " %08X:";
}

// The byte count of the "a x" range form: x is an end above a, a length below it.
uint32_t RangeCount(uint32_t a, uint32_t x, uint32_t zeroCount) {
    if (x == 0) return zeroCount;
    if (x > a) return x - a;
    if (x < a) return x;
    return 1;
}

struct HelpText {
    const char* command;
    const char* texts[4];
};

const HelpText kHelp[] = {
    {"db", {"db [range]\rDisplay a range of bytes."}},
    {"dw", {"dw [range]\rDisplay a range of words."}},
    {"dl", {"dl [range]\rDisplay a range of long words."}},
    {"eb", {"eb addrexpr [INC expr] [valuexpr...]\r", "Enter, using bytes."}},
    {"ew", {"ew addrexpr [INC expr] [valuexpr...]\r", "Enter, using words."}},
    {"el", {"el addrexpr [INC expr] [valuexpr...]\r", "Enter, using long words."}},
    {"ver", {"ver\r", "Disaply the current PCI SDK version number and built date."}},
    {"?", {"help [command]\r", "Print help message."}},
    {"help", {"help [command]\r\nPrint help message."}},
    {"r",
     {"r [expr]\r", "Repeat previous command block expr times, (Forever if no expr)\r",
      "Command blocks are delimited by square brackets ([]) and maybe nested.\r",
      "If no block is defined, the entire line is repeated."}},
    {"ib", {"ib [range]\rRead and display from 8 bit port(s)."}},
    {"iw", {"iw [range]\rRead and display from 16 bit port(s)."}},
    {"il", {"il [range]\rRead and display from 32 bit port(s)."}},
    {"ob", {"ob portexpr valuexpr\rOuput expr byte to port."}},
    {"ow", {"ow portexpr valuexpr\rOutput expr word to port."}},
    {"ol", {"ol portexpr valuexpr\rOutput expr double word to port."}},
    {"reg",
     {"reg addr [valuexpr]\r", "If valuexpr not present, read and display the value of\r",
      "Local Configuration Register from addr,\r",
      "Otherwise, write valuexpr to register offset."}},
    {"pci",
     {"pci offset [valuexpr]\r", "If valuexpr not present, read and display the value of\r",
      "PCI Configuration Register from offset,\r",
      "Otherwise, write valuexpr to register offset."}},
    {"vars", {"Display all currently defined variables"}},
    {"quit", {"Exit monitor"}},
};

} // namespace

// Rows of 16 bytes: "%08X:  ", the items, then " " and the character column.
struct ConsoleCommands::Rows {
    Rows(ConsoleCommands& owner, int itemWidth, bool msbFirst)
        : c(owner), width(itemWidth), mostSignificantFirst(msbFirst) {}
    ConsoleCommands& c;
    int width;
    bool mostSignificantFirst;
    uint64_t shown = 0;
    std::string chars;

    bool AtRowStart() const { return shown % 16 == 0; }
    void Item(uint32_t address, uint32_t value) {
        if (AtRowStart()) {
            if (shown) EndRow("\r");
            c.Putf("%08X:  ", address);
        }
        c.Putf(ItemFormat(width), value);
        for (int i = 0; i < width; ++i) {
            int byte = mostSignificantFirst ? width - 1 - i : i;
            unsigned char ch = static_cast<unsigned char>(value >> (8 * byte));
            chars += (ch >= 0x20 && ch < 0x7F) ? char(ch) : '.';
        }
        shown += uint64_t(width);
    }
    void EndRow(const char* end) {
        c.m_host.Put((" " + chars + end).c_str());
        chars.clear();
    }
    void Finish() {
        if (!shown) return;
        int missing = int((16 - shown % 16) % 16) / width;
        std::string pad(size_t(missing) * size_t(2 * width + 1), ' ');
        c.m_host.Put(pad.c_str());
        EndRow("");
    }
};

ConsoleCommands::ConsoleCommands(ConsoleDevice& device, ConsoleVariables& vars, CommandHost& host)
    : m_device(device), m_vars(vars), m_host(host) {}

bool ConsoleCommands::IsDisplay(const std::string& k) {
    return k == "db" || k == "dw" || k == "dl";
}
bool ConsoleCommands::IsEnter(const std::string& k) {
    return k == "eb" || k == "ew" || k == "el";
}
bool ConsoleCommands::HoldsLink(const std::string& k) {
    return IsDisplay(k) || k == "reg" || k == "pci";
}

void ConsoleCommands::Putf(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    m_host.Put(buffer);
}

bool ConsoleCommands::Eval(const std::string& text, uint32_t* value) const {
    return m_vars.EvaluateExpression(text, value);
}

bool ConsoleCommands::Read(uint32_t address, uint32_t* value, int width) {
    MemoryResult r = m_vars.ReadMemory(address, value, width);
    if (r == MemoryResult::InvalidAddress) m_host.Put("Invalid address!");
    return r == MemoryResult::Ok;
}

bool ConsoleCommands::Write(uint32_t address, uint32_t value, int width) {
    MemoryResult r = m_vars.WriteMemory(address, value, width);
    if (r == MemoryResult::InvalidAddress) m_host.Put("Invalid address!");
    return r == MemoryResult::Ok;
}

bool ConsoleCommands::ShowEntryValue(uint32_t address, int width) {
    uint32_t v = 0;
    if (!Read(address, &v, width)) return false;
    m_vars.SetCurrentAddress(address);
    Putf(EntryFormat(width), v);
    return true;
}

bool ConsoleCommands::Run(const std::vector<std::string>& t, int argc) {
    if (t.empty()) return false;
    const std::string& k = t[0];
    if (IsDisplay(k))
        Display(t, argc, WidthOf(k[1]));
    else if (IsEnter(k))
        Enter(t, argc, WidthOf(k[1]));
    else if (k == "ib" || k == "iw" || k == "il")
        PortRead(t, argc, WidthOf(k[1]));
    else if (k == "ob" || k == "ow" || k == "ol")
        PortWrite(t, argc, WidthOf(k[1]));
    else if (k == "reg" || k == "pci")
        Register(t, argc, k == "pci");
    else if (k == "vars")
        Vars();
    else if (k == "ver" || k == "version")
        Version();
    else if (k == "help" || k == "?")
        Help(t, argc);
    else
        return false;
    return true;
}

void ConsoleCommands::Display(const std::vector<std::string>& t, int argc, int width) {
    argc = std::min<int>(argc, int(t.size()));
    uint32_t a = m_vars.CurrentAddress(), count = 128, x = 0, b = 0;
    if (argc >= 2 && !Eval(t[1], &a)) return m_host.Put("???");
    if (argc == 3) {
        if (!Eval(t[2], &x)) return m_host.Put("???");
        count = RangeCount(a, x, 128);
    } else if (argc >= 4 && t[2] == "l") {
        if (!Eval(t[3], &count)) return m_host.Put("???");
    } else if (argc >= 4 && t[2] == "+") {
        if (!Eval(t[3], &b)) return m_host.Put("???");
        a += b;
        if ((argc == 5 && !Eval(t[4], &count)) || (argc >= 6 && !Eval(t[5], &count)))
            return m_host.Put("???");
    }
    uint64_t items = count / uint32_t(width) + (count % uint32_t(width) ? 1 : 0);
    Rows rows(*this, width, true);
    uint32_t address = a;
    for (uint64_t i = 0; i < items; ++i) {
        if (rows.AtRowStart() && m_host.StopRequested()) break;
        uint32_t v = 0;
        if (!Read(address, &v, width)) return;
        rows.Item(address, v);
        address += uint32_t(width);
        m_vars.SetCurrentAddress(address);
    }
    rows.Finish();
    m_host.Put("\r");
}

void ConsoleCommands::Enter(const std::vector<std::string>& t, int argc, int width) {
    argc = std::min<int>(argc, int(t.size()));
    uint32_t a = 0, s = uint32_t(width), v = 0;
    if (argc < 2 || !Eval(t[1], &a)) return m_host.Put(kParameterError);
    auto interactive = [&](uint32_t address, uint32_t step) {
        Putf("%08X ", address);
        if (ShowEntryValue(address, width)) m_host.BeginEntry(address, width, step);
    };
    if (argc == 2) return interactive(a, s);
    if (argc == 3) {
        if (t[2] == "inc") return interactive(a, s);
        if (!Eval(t[2], &v)) return m_host.Put(kParameterError);
        Write(a, v, width);
        return;
    }
    if (t[2] != "inc") return m_host.Put(kParameterError);
    if (argc == 4) {
        if (!m_vars.EvaluateTerm(t[1], &a) || !m_vars.EvaluateTerm(t[3], &s))
            return m_host.Put(kParameterError);
        return interactive(a, s);
    }
    if (!Eval(t[3], &s)) return m_host.Put(kParameterError);
    if (argc == 5) {
        if (!Eval(t[4], &v)) return m_host.Put(kParameterError);
        Write(a, v, width);
        return;
    }
    for (int i = 4; i < argc; ++i) {
        if (m_host.StopRequested()) return;
        if (!Eval(t[size_t(i)], &v)) return m_host.Put(kParameterError);
        if (!Write(a, v, width)) return;
        a += s;
    }
}

void ConsoleCommands::PortRead(const std::vector<std::string>& t, int argc, int width) {
    if (m_device.Mode() == MODE_SERIAL)
        return m_host.Put("IO Read is not supported in serial mode!");
    argc = std::min<int>(argc, int(t.size()));
    if (argc >= 5) return;
    uint32_t p = m_port, count = uint32_t(width), x = 0;
    if (argc >= 2 && !Eval(t[1], &p)) return m_host.Put("???");
    if (argc == 3) {
        if (!Eval(t[2], &x)) return m_host.Put("???");
        count = RangeCount(p, x, uint32_t(width));
    } else if (argc == 4 && t[2] == "l") {
        if (!Eval(t[3], &count)) return m_host.Put("???");
    }
    uint64_t items = count / uint32_t(width) + (count % uint32_t(width) ? 1 : 0);
    Rows rows(*this, width, false);
    for (uint64_t i = 0; i < items; ++i) {
        if (rows.AtRowStart() && m_host.StopRequested()) break;
        uint32_t v = 0;
        if (m_device.IoPortRead(p, WidthCode(width), &v) != kApiSuccess) {
            rows.Finish();
            if (rows.shown) m_host.Put("\r");
            return m_host.Put("Read Error!");
        }
        rows.Item(p, v);
        p += uint32_t(width);
        m_port = p;
    }
    rows.Finish();
}

void ConsoleCommands::PortWrite(const std::vector<std::string>& t, int argc, int width) {
    if (m_device.Mode() == MODE_SERIAL)
        return m_host.Put("IO Write is not supported in serial mode!");
    argc = std::min<int>(argc, int(t.size()));
    if (argc > 3) return;
    uint32_t p = 0, v = 0;
    if (argc < 3 || !Eval(t[1], &p) || !Eval(t[2], &v)) return m_host.Put(kParameterError);
    if (m_device.IoPortWrite(p, WidthCode(width), v) != kApiSuccess) m_host.Put("Write Error!");
}

void ConsoleCommands::Register(const std::vector<std::string>& t, int argc, bool pci) {
    argc = std::min<int>(argc, int(t.size()));
    uint32_t offset = m_vars.CurrentAddress(), v = 0;
    if (argc < 2) {
        if (m_device.Mode() == MODE_SERIAL)
            return m_host.Put(pci ? "Please enter PCI offset,\re.g. pci 0"
                                  : "Please enter PCI offset from Local base address,\re.g. reg 0");
    } else if (!Eval(t[1], &offset)) {
        return m_host.Put("Parameter Error!");
    }
    if (argc >= 3) {
        if (!Eval(t[2], &v)) return m_host.Put("Parameter Error!");
        bool ok = pci ? m_device.PciConfigWrite(offset, v) : m_device.RegisterWrite(offset, v);
        if (!ok) m_host.Put("Write Error!");
        return;
    }
    bool ok = pci ? m_device.PciConfigRead(offset, &v) : m_device.RegisterRead(offset, &v);
    if (ok) Putf("%08X: %08X", offset, v);
}

void ConsoleCommands::Vars() {
    if (!m_vars.Refresh()) return m_host.Put("ERROR: Unable to get variables information\r");
    if (m_device.Mode() == MODE_SERIAL)
        return m_host.Put("ERROR: The VARS command is not available in Serial mode\r");
    VariableValues v = m_vars.Values();
    m_host.Put("              Virtual     Physical\r");
    m_host.Put("Variable      Address     Address      Description\r");
    m_host.Put((std::string(88, '=') + "\r").c_str());
    Putf("Vek           %08X      ---        Vek register address\r", v.vek);
    switch (m_device.Chip()) {
    case CHIP_7420:
    case CHIP_7440:
    case CHIP_7460: Putf("s0            %08X      ---        Space0 address\r", v.s[0]); break;
    case CHIP_IOP730:
        Putf("s0            %08X      ---        Space0 address (Note: First 0x400 bytes = Vek "
             "reg)\r",
             v.s[0]);
        break;
    default: break;
    }
    Putf("s1            %08X      ---        Space1 address\r", v.s[1]);
    Putf("s2            %08X      ---        Space2 address\r", v.s[2]);
    Putf("s3            %08X      ---        Space3 address\r", v.s[3]);
    Putf("HBuf          %08X   %08X      DMA scratch buffer  (%d Kb)\r", v.hbufVirtual,
         v.hbufPhysical, int(v.hbufSize / 1024));
}

void ConsoleCommands::Version() {
    if (m_device.Mode() == MODE_SERIAL)
        return m_host.Put("Version not available from serial mode.");
    uint8_t major = 0, minor = 0, revision = 0;
    if (m_device.SdkVersion(&major, &minor, &revision) != kApiSuccess)
        return m_host.Put("An error has occured!");
    Putf("VEK PCI SDK Version %x.%x%x\r\n", major, minor, revision);
    m_host.Put("April 2000");
}

void ConsoleCommands::Help(const std::vector<std::string>& t, int argc) {
    if (argc <= 1 || t.size() < 2) {
        m_host.Put("Help is available for the following commands:\r");
        m_host.Put("\tdl\tdw\tdb\tel\tew\teb\tquit\r\n\t?\thelp\tr\til\tiw\tib\tvars\r\n"
                   "\tol\tow\tob\tver\treg\tpci\r");
        m_host.Put("For more information, type HELP command.");
        return;
    }
    for (const HelpText& h : kHelp) {
        if (t[1] != h.command) continue;
        for (const char* text : h.texts)
            if (text) m_host.Put(text);
        return;
    }
    m_host.Put(("There is no HELP for " + t[1]).c_str());
}

} // namespace keltra::console
