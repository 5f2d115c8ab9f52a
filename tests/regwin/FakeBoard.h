// A register file behind the device-access interface, with read-only bits, failures on
// request and an ordered log of every call, and a dialog port that keeps control states in
// maps. Portable: the engine tests use both, the window tests the board.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "RegCore.h"

namespace regtest {

struct Call {
    // "ReadAll", "Read", "Write", "CfgReadAll", "CfgRead", "CfgWrite", "CpuRead", "CpuWrite"
    std::string op;
    DWORD offset;
    DWORD value; // byte count for ReadAll, bus << 8 | slot for CfgReadAll
    bool operator==(const Call& o) const {
        return op == o.op && offset == o.offset && value == o.value;
    }
};

class FakeBoard : public CDeviceAccess {
public:
    std::map<DWORD, DWORD> regs;
    // Configuration space: a read-all fills cfgDwords dwords from 00h (as a chip's header).
    std::map<DWORD, DWORD> cfg;
    DWORD cfgDwords = 21;
    DWORD bus = 0, slot = 0;            // the configuration calls seen last
    std::map<DWORD, DWORD> cfgReadOnly; // configuration bits a write leaves as they are
    std::map<DWORD, DWORD> cfgW1c;      // configuration bits a write of 1 clears
    std::map<DWORD, DWORD> readOnly;    // bits a write leaves as they are
    std::map<DWORD, DWORD> cpu;         // CPU registers by index
    std::vector<Call> log;
    // Failing calls: op + offset (offset ~0u = any offset), each fails `count` times.
    struct Failure {
        std::string op;
        DWORD offset;
        int count;
    };
    std::vector<Failure> failures;

    void Fail(const std::string& op, DWORD offset = ~0u, int count = 1000000) {
        failures.push_back({op, offset, count});
    }
    std::vector<Call> Writes(const std::string& op = "Write") const {
        std::vector<Call> w;
        for (const Call& c : log)
            if (c.op == op) w.push_back(c);
        return w;
    }
    int Count(const std::string& op) const {
        int n = 0;
        for (const Call& c : log)
            n += c.op == op;
        return n;
    }

    BOOL RegisterReadAll(VEK_HANDLE, DWORD start, DWORD bytes, DWORD* buffer) override {
        log.push_back({"ReadAll", start, bytes});
        if (Failing("ReadAll", start)) return FALSE;
        for (DWORD i = 0; i < bytes / 4; ++i)
            buffer[i] = regs[start + 4 * i];
        return TRUE;
    }
    BOOL RegisterRead(VEK_HANDLE, DWORD offset, DWORD* value) override {
        log.push_back({"Read", offset, 0});
        if (Failing("Read", offset)) return FALSE;
        *value = regs[offset];
        return TRUE;
    }
    BOOL RegisterWrite(VEK_HANDLE, DWORD offset, DWORD value) override {
        log.push_back({"Write", offset, value});
        if (Failing("Write", offset)) return FALSE;
        DWORD ro = readOnly.count(offset) ? readOnly[offset] : 0;
        regs[offset] = (regs[offset] & ro) | (value & ~ro);
        return TRUE;
    }

    BOOL PciConfigReadAll(DWORD b, DWORD s, DWORD* buffer) override {
        bus = b, slot = s;
        log.push_back({"CfgReadAll", 0, (b << 8) | s});
        if (Failing("CfgReadAll", 0)) return FALSE;
        for (DWORD i = 0; i < cfgDwords; ++i)
            buffer[i] = cfg[4 * i];
        return TRUE;
    }
    BOOL PciConfigRead(DWORD b, DWORD s, DWORD offset, DWORD* value) override {
        bus = b, slot = s;
        log.push_back({"CfgRead", offset, 0});
        if (Failing("CfgRead", offset)) return FALSE;
        *value = cfg[offset];
        return TRUE;
    }
    BOOL PciConfigWrite(DWORD b, DWORD s, DWORD offset, DWORD* value) override {
        bus = b, slot = s;
        log.push_back({"CfgWrite", offset, *value});
        if (Failing("CfgWrite", offset)) return FALSE;
        DWORD keep = cfgReadOnly[offset] | cfgW1c[offset];
        DWORD& r = cfg[offset];
        r = ((r & keep) | (*value & ~keep)) & ~(*value & cfgW1c[offset]);
        return TRUE;
    }
    BOOL CpuRegisterRead(BYTE index, DWORD* value) override {
        log.push_back({"CpuRead", index, 0});
        if (Failing("CpuRead", index)) return FALSE;
        *value = cpu[index];
        return TRUE;
    }
    BOOL CpuRegisterWrite(BYTE index, DWORD value) override {
        log.push_back({"CpuWrite", index, value});
        if (Failing("CpuWrite", index)) return FALSE;
        cpu[index] = value;
        return TRUE;
    }

private:
    bool Failing(const std::string& op, DWORD offset) {
        for (Failure& f : failures) {
            if (f.op == op && (f.offset == ~0u || f.offset == offset) && f.count > 0) {
                --f.count;
                return true;
            }
        }
        return false;
    }
};

class FakeLink : public regwin::DeviceLink {
public:
    CDeviceAccess* access = nullptr;
    int mode = 1;
    DWORD bus = 2, slot = 4;
    CDeviceAccess* Access() const override { return access; }
    DWORD Bus() const override { return bus; }
    DWORD Slot() const override { return slot; }
    VEK_HANDLE Handle() const override { return 1; }
    int Mode() const override { return mode; }
    bool IsPciAccess() const override { return mode == 1; }
};

class FakePort : public regwin::DialogPort {
public:
    std::map<UINT, std::string> texts;
    std::map<UINT, BOOL> checks;
    std::map<UINT, int> limits;
    std::vector<std::string> messages;
    std::vector<UINT> types;  // the flags of each message box
    std::vector<int> answers; // answers to the next message boxes, IDOK when none
    std::set<UINT> flat;      // check boxes drawn flat
    UINT focus = 0;
    bool selected = false;
    bool hasFocus = true;

    CString GetText(UINT id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? CString() : CString(it->second.c_str());
    }
    void SetText(UINT id, const char* text) override { texts[id] = text; }
    BOOL GetCheck(UINT id) const override {
        auto it = checks.find(id);
        return it != checks.end() && it->second;
    }
    void SetCheck(UINT id, BOOL c) override { checks[id] = c ? TRUE : FALSE; }
    void LimitText(UINT id, int chars) override { limits[id] = chars; }
    void SetFlat(UINT id) override { flat.insert(id); }
    bool HasFocus() const override { return hasFocus; }
    void Focus(UINT id, bool selectAll) override {
        focus = id;
        selected = selectAll;
    }
    int Message(const char* text, UINT type, const char* = nullptr) override {
        messages.push_back(text);
        types.push_back(type);
        if (answers.empty()) return regwin::kIdOk;
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

} // namespace regtest
