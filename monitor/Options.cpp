/*
 * Turns the command line into an Options value, including the monitor configuration nested in it,
 * and supplies the help text. Parsing goes through the arguments twice: first for the board, whose
 * default identity must be in place before other options change parts of it, then for all options
 * in order. Two tables map option names to small handlers that convert the text with the strict
 * number helpers and store it. A handler that returns false ends the parse with an error message
 * naming the option.
 */
#include "monitor/Options.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace keltra::monitor {

namespace {

// Hex text may carry a 0x prefix, which is removed before ParseHex sees it. In other bases the
// whole string must be a number, so "12x" is refused, and v is left alone on failure.
bool ToU64(const std::string& s, uint64_t& v, int base) {
    if (s.empty()) return false;
    std::string t = s;
    if (base == 16 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
    if (base == 16) return ParseHex(t, v);
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise look like a failure here.
    errno = 0;
    unsigned long long r = std::strtoull(t.c_str(), &end, base);
    // The sign needs its own test because strtoull accepts "-1" and returns the largest value.
    if (errno || *end || t[0] == '-') return false;
    v = r;
    return true;
}

// Accepts decimal 0 to 2147483647, so the cast to int cannot change the value.
bool ToInt(const std::string& s, int& v) {
    uint64_t u;
    if (!ToU64(s, u, 10) || u > 0x7FFFFFFF) return false;
    v = static_cast<int>(u);
    return true;
}

// Unlike the integer helpers, this one stores into v even when it returns false. NaN is refused
// too, because it fails the comparison with 0.
bool ToDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == 0 && v >= 0;
}

// Values over 32 bits are refused, not cut: 100000000 is an error and does not become 0.
bool ToHex32(const std::string& s, uint32_t& v) {
    uint64_t u;
    if (!ToU64(s, u, 16) || u > 0xFFFFFFFFull) return false;
    v = static_cast<uint32_t>(u);
    return true;
}

// Builds on ToHex32 and narrows its limit: FFFF passes, 10000 is refused, and v changes only on
// success.
bool ToHex16(const std::string& s, uint16_t& v) {
    uint32_t u;
    if (!ToHex32(s, u) || u > 0xFFFF) return false;
    v = static_cast<uint16_t>(u);
    return true;
}

// "N" or "N@B"
bool ToCountAt(const std::string& s, int& count, int& block) {
    // "2@5" gives count 2 and block 5. Without "@" only the count is stored, so block keeps the
    // default it had before the call. If the part after "@" is bad, the count has already been
    // stored when false is returned.
    auto at = s.find('@');
    if (at == std::string::npos) return ToInt(s, count);
    return ToInt(s.substr(0, at), count) && ToInt(s.substr(at + 1), block);
}

} // namespace

// Returns fixed text; nothing in it is derived from the option tables or the configuration
// structs. A changed default, such as the 20 ms split gap, or a new option has to be entered here
// by hand as well.
std::string HelpText() {
    // In a raw string literal, quotes and line breaks reach the user just as they stand, so the
    // column layout below is part of the output.
    return R"(Usage: keltra-monitor [options]
A simulated board monitor on a pseudo-terminal. It answers command frames "~p" + letter +
parameters + CR with SOH + text + CR, and receives downloads by XModem (128-byte blocks,
8-bit checksum) after a reset with mailbox 6 = AAAABCDE (RAM) or AAAAFAFA (FLASH).
It runs until SIGTERM, SIGINT or SIGHUP (or --lifetime / --idle-exit / "~pQ" with --allow-quit).

Line:
  --link PATH            create a pty and link its slave at PATH (a stale link is replaced;
                         for Wine: PATH = <prefix>/ports/comN is the prefix's COMn)
  --tty PATH             use this terminal instead (for example one end of a socat pair)
                         (neither: a pty is created and its slave path printed)
  --baud N               pass bytes both ways no faster than N/10 per second
Board:
  --board 7420|7440|iop730   chip and default identification (default iop730)
  --version HEX          protocol version word (default 03000000)
  --reg-base HEX, --reg-base-high HEX   where the IOP sees the chip's registers
  --chip-id HEX          chip ID field (7420, 7440, 730)
  --caps HEX             capabilities (80 local EEPROM, 400 serial FLASH; default 480)
  --eeprom KEYWORD       EEPROM keyword (Eeprom93CS46 ... EepromX24162); sets the EEPROM type
                         (an unknown keyword keeps the board's own part)
  --flash KEYWORD        FLASH keyword (AM29F40, AM29LV040B, AT49LV040, MBM29LV160)
  --flash-base HEX, --eeprom-buffer HEX, --eeprom-buffer-high HEX, --flash-buffer HEX
  --ident TEXT           send TEXT as the identification reply (fields as given)
  --eeprom-file FILE     keep the EEPROM in FILE (EEPROM word order, the part's full size):
                         loaded at start when it exists, rewritten after every change
  --big-endian           multi-byte memory values and image record headers big-endian
  --banner TEXT          text sent at start and after each reset
  --latch-config OFF:BITS  the chip latches these write-1-to-clear status bits of the
                         configuration dword at OFF at start (hex; repeatable), as their event
                         would (PME status 44:8000, hot swap, 04h errors)
  --send-text FILE       send FILE's bytes once, after the first typed character
  --no-echo              do not echo terminal characters
  --echo-frames          echo command frames too
  --allow-quit           "~pQ" + CR answers "bye" and ends the monitor
Downloads:
  --xm-raw HEX           store received XModem data as it is at this address
  --receive              start in XModem receive mode (data stored as with --xm-raw)
  --xm-save FILE         write the data of each completed transfer to FILE
  --xm-start-interval MS between start NAKs (default 1000)
Faults (COUNT: the next COUNT replies; without =COUNT every reply):
  --no-answer[=COUNT]    replies are not sent
  --no-soh[=COUNT]       replies without their SOH
  --garble[=COUNT]       reply text replaced by '#' characters
  --truncate[=COUNT]     SOH and half the text, no CR
  --delay MS             each reply is sent MS later
  --split N              replies written N bytes at a time ...
  --split-gap MS         ... MS apart (default 20)
  --drop-every N         every Nth reply byte is lost
  --hangup-after N       the Nth frame gets half its reply, then the line closes and the
                         monitor ends
  --xm-nak N[@B]         NAK block B (default every block) N times before taking it
  --xm-can N[@B]         N CANs in place of the ACK of block B (default 1); N >= 2 cancels
  --xm-no-start          never send the start NAK
  --xm-silent-after B    answer nothing once B blocks were taken
  --xm-eot-nak N         NAK the first N EOTs
  --hangup-after-block B close the line when block B arrives, and end
Run:
  --lifetime SEC         end after SEC seconds
  --idle-exit SEC        end after SEC seconds without input
  --pid-file FILE        write the process ID to FILE once the line is ready (removed at
                         the end); a starter can wait for it before opening the port
  --verbose              log frames, replies and faults to stderr
  --log FILE             log to FILE instead
  --quiet                print nothing on start
  --help                 this text
Replies: '@' the identification (fifteen fields); g/h/i the value in hex ("%x"); k/K "0"
for done, "@" for failed; z the value in hex, "@" for an unknown index; a read with bad
parameters "@". '!', G/H/I and Z send nothing back.
)";
}

// Stops at the first bad option and returns false with error set; what earlier options stored in o
// remains. When an option is repeated the later value replaces the earlier one, except for
// --latch-config, which collects its values. Asking for help does not end the parse, so a bad
// option elsewhere on the line is still reported.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    // The board sets the defaults that the other options change.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string v;
        // Both spellings are recognised, "--board=7420" and "--board 7420". A final --board
        // without a value is passed over here and reported by the second pass. With several boards
        // the last one sets the defaults, though each name must be known.
        if (args[i].rfind("--board=", 0) == 0)
            v = args[i].substr(8);
        else if (args[i] == "--board" && i + 1 < args.size())
            v = args[i + 1];
        else
            continue;
        if (!ParseBoardKind(v, o.board)) {
            error = "unknown board '" + v + "' (7420, 7440 or iop730)";
            return false;
        }
    }
    MonitorConfig& m = o.monitor;
    // Replaces the whole identity, so it has to run before any handler. This is why "--version
    // 04000000 --board 7420" keeps the given version even though the board comes later on the
    // line.
    m.identity = DefaultIdentity(o.board);
    Identity& id = m.identity;

    using Fn = std::function<bool(const std::string&)>;
    // Makes the handler for a fault that can take a count. The inner lambda refers to the counter
    // inside o, not to a local, so it stays usable after this call returns. "--garble" stores -1
    // for every reply, and "--garble=3" stores 3 for the next three.
    auto count = [](FaultCount& f) {
        return [&f](const std::string& v) {
            if (v.empty()) {
                f.remaining = -1;
                return true;
            }
            return ToInt(v, f.remaining);
        };
    };
    // Options taking a value (required) and flags (value optional for fault counts).
    std::map<std::string, Fn> valued = {
        {"--board", [](const std::string&) { return true; }},
        {"--link", [&](const std::string& v) { return o.link = v, !v.empty(); }},
        {"--tty", [&](const std::string& v) { return o.tty = v, !v.empty(); }},
        {"--baud", [&](const std::string& v) { return ToDouble(v, o.baud); }},
        {"--version", [&](const std::string& v) { return ToHex32(v, id.version); }},
        {"--reg-base", [&](const std::string& v) { return ToHex32(v, id.registerBase); }},
        {"--reg-base-high", [&](const std::string& v) { return ToHex32(v, id.registerBaseHigh); }},
        {"--chip-id", [&](const std::string& v) { return ToHex16(v, id.chipId); }},
        {"--caps", [&](const std::string& v) { return ToHex16(v, id.capabilities); }},
        {"--eeprom", [&](const std::string& v) { return id.eepromKeyword = v, true; }},
        {"--flash", [&](const std::string& v) { return id.flashKeyword = v, true; }},
        {"--flash-base", [&](const std::string& v) { return ToHex32(v, id.flashBase); }},
        {"--eeprom-buffer", [&](const std::string& v) { return ToHex32(v, id.eepromBuffer); }},
        {"--eeprom-buffer-high",
         [&](const std::string& v) { return ToHex32(v, id.eepromBufferHigh); }},
        {"--flash-buffer", [&](const std::string& v) { return ToHex32(v, id.flashBuffer); }},
        {"--ident", [&](const std::string& v) { return m.identText = v, !v.empty(); }},
        {"--eeprom-file", [&](const std::string& v) { return o.eepromFile = v, !v.empty(); }},
        {"--banner", [&](const std::string& v) { return m.banner = v, true; }},
        {"--latch-config",
         [&](const std::string& v) {
             // "44:8000" becomes offset 0x44 and bits 0x8000. Both halves must parse before the
             // pair is added, so a bad value adds nothing, and the pairs keep their order on the
             // command line.
             const size_t colon = v.find(':');
             uint32_t off = 0, bits = 0;
             if (colon == std::string::npos || !ToHex32(v.substr(0, colon), off) ||
                 !ToHex32(v.substr(colon + 1), bits))
                 return false;
             o.latchConfig.emplace_back(off, bits);
             return true;
         }},
        {"--send-text",
         [&](const std::string& v) {
             // The file is read during parsing, not when the text is sent. Binary mode keeps line
             // ends and control bytes as they are in the file.
             std::ifstream in(v, std::ios::binary);
             m.sendText.assign(std::istreambuf_iterator<char>(in), {});
             // A file that cannot be opened and a file without any bytes are both refused, because
             // the option would then have nothing to send.
             return in.good() || in.eof() ? !m.sendText.empty() : false;
         }},
        {"--xm-raw",
         [&](const std::string& v) { return m.xmRaw = true, ToU64(v, m.xmRawAddress, 16); }},
        {"--xm-save", [&](const std::string& v) { return o.xmSave = v, !v.empty(); }},
        {"--xm-start-interval",
         [&](const std::string& v) { return ToInt(v, m.xmSettings.startIntervalMs); }},
        {"--delay", [&](const std::string& v) { return ToInt(v, m.faults.delayMs); }},
        {"--split",
         [&](const std::string& v) {
             // Parsed into an int first, since the target is a size_t, which ToInt cannot fill. 0
             // is accepted and leaves replies in one piece.
             int n;
             if (!ToInt(v, n)) return false;
             m.faults.splitBytes = static_cast<size_t>(n);
             return true;
         }},
        {"--split-gap", [&](const std::string& v) { return ToInt(v, m.faults.splitGapMs); }},
        {"--drop-every", [&](const std::string& v) { return ToInt(v, m.faults.dropEvery); }},
        {"--hangup-after",
         [&](const std::string& v) { return ToInt(v, m.faults.hangupAfterFrames); }},
        {"--xm-nak",
         [&](const std::string& v) {
             // "2@5" applies to block 5 twice; a plain "2" leaves the block at the default of the
             // fault settings.
             return ToCountAt(v, m.xmFaults.nakCount, m.xmFaults.nakBlock);
         }},
        {"--xm-can",
         [&](const std::string& v) {
             return ToCountAt(v, m.xmFaults.canCount, m.xmFaults.canBlock);
         }},
        {"--xm-silent-after",
         [&](const std::string& v) { return ToInt(v, m.xmFaults.silentAfter); }},
        {"--xm-eot-nak", [&](const std::string& v) { return ToInt(v, m.xmFaults.eotNaks); }},
        {"--hangup-after-block",
         [&](const std::string& v) { return ToInt(v, m.xmFaults.hangupAfterBlocks); }},
        {"--lifetime", [&](const std::string& v) { return ToDouble(v, o.lifetime); }},
        {"--idle-exit", [&](const std::string& v) { return ToDouble(v, o.idleExit); }},
        {"--pid-file", [&](const std::string& v) { return o.pidFile = v, !v.empty(); }},
        {"--log", [&](const std::string& v) { return o.logFile = v, !v.empty(); }},
    };
    // These options never take the next argument as their value: in "--no-answer 3" the 3 is
    // looked up as an option of its own and refused. The plain switches return whether the value
    // is empty, so "--quiet=1" is an error, while the four counted faults accept a number after
    // the equals sign.
    std::map<std::string, Fn> flags = {
        {"--no-answer", count(m.faults.noAnswer)},
        {"--no-soh", count(m.faults.noSoh)},
        {"--garble", count(m.faults.garble)},
        {"--truncate", count(m.faults.truncate)},
        {"--big-endian", [&](const std::string& v) { return o.bigEndian = true, v.empty(); }},
        {"--no-echo", [&](const std::string& v) { return m.echo = false, v.empty(); }},
        {"--echo-frames", [&](const std::string& v) { return m.echoFrames = true, v.empty(); }},
        {"--eeprom-fail", [&](const std::string& v) { return m.eepromFail = true, v.empty(); }},
        {"--allow-quit", [&](const std::string& v) { return m.allowQuit = true, v.empty(); }},
        {"--receive", [&](const std::string& v) { return m.receiveAtStart = true, v.empty(); }},
        {"--xm-no-start",
         [&](const std::string& v) { return m.xmFaults.noStart = true, v.empty(); }},
        {"--verbose", [&](const std::string& v) { return o.verbose = true, v.empty(); }},
        {"--quiet", [&](const std::string& v) { return o.quiet = true, v.empty(); }},
        {"--help", [&](const std::string& v) { return o.help = true, v.empty(); }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string name = a, value;
        bool hasValue = false;
        auto eq = a.find('=');
        // Splits at the first equals sign only, so "--banner=a=b" gives the value "a=b". Arguments
        // that do not begin with two dashes are left whole.
        if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        // The short form is renamed before the lookup, so the table needs a single help entry.
        if (name == "-h") name = "--help";
        if (auto f = flags.find(name); f != flags.end()) {
            if (!f->second(value)) {
                error = "bad value for " + name + ": '" + value + "'";
                return false;
            }
            continue;
        }
        auto v = valued.find(name);
        if (v == valued.end()) {
            // Stray words without dashes end up here too, as there are no positional arguments.
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
        // hasValue tells "--banner=" from "--banner": the first passes an empty text, which the
        // banner handler accepts and others such as --link refuse, while the second takes the next
        // argument.
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Advancing i keeps the loop from reading the value as an option. The next argument is
            // taken whatever it looks like, even if it starts with dashes.
            value = args[++i];
        }
        if (!v->second(value)) {
            error = "bad value for " + name + ": '" + value + "'";
            return false;
        }
    }
    // Checked after the loop, so the result does not depend on which of the two came first.
    if (!o.link.empty() && !o.tty.empty()) {
        error = "--link and --tty exclude each other";
        return false;
    }
    // Image headers follow the same switch as memory values. For images it only decides which byte
    // order is tried first, since the monitor falls back to the other one.
    m.imageBigEndian = o.bigEndian;
    return true;
}

} // namespace keltra::monitor
