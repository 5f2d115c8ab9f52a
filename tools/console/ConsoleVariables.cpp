#include "ConsoleVariables.h"

#include <cctype>

namespace keltra::console {

namespace {

// Where each chip's window sizes come from: the local range register of a space, or a fixed
// size for the register block.
struct WindowSource {
    const char* name;
    int bar;            // entry of the base-address table
    int rangeRegister;  // local register holding the space's range, -1: fixed size
    uint32_t fixedSize; // when rangeRegister is -1
};

const WindowSource k7420Windows[] = {
    {"Vek", 0, -1, 0x100},
    {"s0", 2, 0x00, 0},
    {"s1", 3, 0xF0, 0},
};
const WindowSource k7460Windows[] = {
    {"Vek", 0, -1, 0x100}, {"s0", 2, 0x00, 0}, {"s1", 3, 0x04, 0},
    {"s2", 4, 0x08, 0},    {"s3", 5, 0x0C, 0},
};
const WindowSource kIop730Windows[] = {
    {"s0", 0, 0xA0, 0},
    {"s1", 1, 0xA8, 0},
    {"s2", 2, 0xB0, 0},
};

// The size a memory range register decodes: two's complement of its address bits.
uint32_t RangeSize(uint32_t range) {
    return ~(range & 0xFFFFFFF0u) + 1u;
}

bool SameNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

bool IsHexDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

ConsoleVariables::ConsoleVariables(ConsoleDevice& device, MemoryAccessor& memory)
    : m_device(device), m_memory(memory) {}

bool ConsoleVariables::Refresh() {
    std::lock_guard<std::mutex> g(m_lock);
    return RefreshLocked();
}

bool ConsoleVariables::RefreshLocked() {
    m_stale = false;
    if (m_device.Mode() != MODE_PCI) {
        m_current = m_values.vek;
        m_values.hbufVirtual = m_values.hbufPhysical = kNotMapped;
        m_values.hbufSize = 0;
        m_windows.clear();
        return true;
    }
    uint32_t virt = 0, phys = 0, size = 0;
    if (m_device.CommonBufferGet(&virt, &phys, &size) != kApiSuccess) return false;
    uint32_t bars[kBaseAddressCount];
    for (uint32_t& b : bars)
        b = kNotMapped;
    if (m_device.BaseAddressesGet(bars) != kApiSuccess) return false;
    m_values.hbufVirtual = virt;
    m_values.hbufPhysical = phys;
    m_values.hbufSize = size;
    m_current = virt;
    switch (m_device.Chip()) {
    case CHIP_IOP730:
        m_values.vek = bars[0];
        m_values.vekIo = kNotMapped;
        for (int i = 0; i < 4; ++i)
            m_values.s[i] = bars[i];
        break;
    case CHIP_7420:
    case CHIP_7440:
    case CHIP_7460:
        m_values.vek = bars[0];
        m_values.vekIo = bars[1];
        for (int i = 0; i < 4; ++i)
            m_values.s[i] = bars[2 + i];
        break;
    default: break; // unknown chip: the variables keep their values
    }
    BuildWindows(bars);
    return true;
}

void ConsoleVariables::BuildWindows(const uint32_t bars[kBaseAddressCount]) {
    m_windows.clear();
    auto add = [this](const char* name, uint32_t base, uint32_t size) {
        if (base == kNotMapped || size == 0) return;
        uint64_t end = uint64_t(base) + size;
        if (end > 0x100000000ull) size = uint32_t(0x100000000ull - base);
        m_windows.push_back({name, base, size});
    };
    const WindowSource* table = nullptr;
    size_t count = 0;
    switch (m_device.Chip()) {
    case CHIP_7420:
    case CHIP_7440:
        table = k7420Windows;
        count = sizeof k7420Windows / sizeof *k7420Windows;
        break;
    case CHIP_7460:
        table = k7460Windows;
        count = sizeof k7460Windows / sizeof *k7460Windows;
        break;
    case CHIP_IOP730:
        table = kIop730Windows;
        count = sizeof kIop730Windows / sizeof *kIop730Windows;
        break;
    default: break;
    }
    for (size_t i = 0; i < count; ++i) {
        const WindowSource& w = table[i];
        uint32_t size = w.fixedSize;
        if (w.rangeRegister >= 0) {
            uint32_t range = 0;
            if (!m_device.RegisterRead(uint32_t(w.rangeRegister), &range)) continue;
            size = RangeSize(range);
        }
        add(w.name, bars[w.bar], size);
    }
    add("HBuf", m_values.hbufVirtual, m_values.hbufSize);
}

void ConsoleVariables::MarkStale() {
    std::lock_guard<std::mutex> g(m_lock);
    m_stale = true;
}

bool ConsoleVariables::IsStale() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_stale;
}

VariableValues ConsoleVariables::Values() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_values;
}

std::vector<MappedWindow> ConsoleVariables::Windows() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_windows;
}

uint32_t ConsoleVariables::CurrentAddress() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_current;
}

void ConsoleVariables::SetCurrentAddress(uint32_t address) {
    std::lock_guard<std::mutex> g(m_lock);
    m_current = address;
}

bool ConsoleVariables::Lookup(const std::string& name, uint32_t* value) const {
    std::lock_guard<std::mutex> g(m_lock);
    const struct {
        const char* name;
        uint32_t value;
    } vars[] = {{"s0", m_values.s[0]},    {"s1", m_values.s[1]},          {"s2", m_values.s[2]},
                {"s3", m_values.s[3]},    {"HBuf", m_values.hbufVirtual}, {"Vek", m_values.vek},
                {"VekIo", m_values.vekIo}};
    for (const auto& v : vars) {
        if (SameNoCase(name, v.name)) {
            if (m_device.Mode() == MODE_SERIAL) return false;
            *value = v.value;
            return true;
        }
    }
    return false;
}

bool ConsoleVariables::EvaluateTerm(const std::string& text, uint32_t* value) const {
    if (Lookup(text, value)) return true;
    if (!IsHexDigits(text)) return false;
    return HexTextToValue(text.c_str(), 16, reinterpret_cast<DWORD*>(value)) == TRUE;
}

bool ConsoleVariables::EvaluateExpression(const std::string& text, uint32_t* value) const {
    size_t plus = text.find('+');
    if (plus == std::string::npos) return EvaluateTerm(text, value);
    uint32_t a = 0, b = 0;
    if (!EvaluateTerm(text.substr(0, plus), &a) || !EvaluateTerm(text.substr(plus + 1), &b))
        return false;
    *value = a + b;
    return true;
}

bool ConsoleVariables::InWindow(uint32_t address, int width) const {
    std::lock_guard<std::mutex> g(m_lock);
    return InWindowLocked(address, width);
}

namespace {
struct BusyRange {
    uint32_t base, size;
};
std::mutex g_busyLock;
std::vector<BusyRange> g_busy;

bool Busy(uint32_t address, int width) {
    std::lock_guard<std::mutex> g(g_busyLock);
    for (const BusyRange& b : g_busy)
        if (uint64_t(address) + uint64_t(width) > b.base && address < uint64_t(b.base) + b.size)
            return true;
    return false;
}
} // namespace

void SetWindowBusy(uint32_t base, uint32_t size, bool busy) {
    std::lock_guard<std::mutex> g(g_busyLock);
    for (size_t i = 0; i < g_busy.size(); ++i) {
        if (g_busy[i].base == base && g_busy[i].size == size) {
            g_busy.erase(g_busy.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (busy) g_busy.push_back(BusyRange{base, size});
}

bool ConsoleVariables::InWindowLocked(uint32_t address, int width) const {
    if (Busy(address, width)) return false;
    for (const MappedWindow& w : m_windows)
        if (address >= w.base && uint64_t(address) + uint64_t(width) <= uint64_t(w.base) + w.size)
            return true;
    return false;
}

void ConsoleVariables::RefreshIfStale() {
    if (!m_stale) return;
    RefreshLocked();
    m_current = m_device.Mode() == MODE_SERIAL ? m_values.vek : m_values.hbufVirtual;
}

MemoryResult ConsoleVariables::ReadMemory(uint32_t address, uint32_t* value, int width) {
    std::unique_lock<std::mutex> g(m_lock);
    RefreshIfStale();
    ConnectionMode mode = m_device.Mode();
    if (mode == MODE_SERIAL) {
        g.unlock();
        return m_device.MemoryRead(address, value, width) ? MemoryResult::Ok : MemoryResult::Failed;
    }
    if (mode != MODE_PCI || !InWindowLocked(address, width)) return MemoryResult::InvalidAddress;
    uint32_t v = 0;
    if (!m_memory.Load(address, width, &v)) return MemoryResult::InvalidAddress;
    *value = v;
    return MemoryResult::Ok;
}

MemoryResult ConsoleVariables::WriteMemory(uint32_t address, uint32_t value, int width) {
    std::unique_lock<std::mutex> g(m_lock);
    RefreshIfStale();
    ConnectionMode mode = m_device.Mode();
    if (mode == MODE_SERIAL) {
        m_current = address;
        g.unlock();
        m_device.MemoryWrite(address, value, width); // the monitor's answer is not checked
        return MemoryResult::Ok;
    }
    if (mode != MODE_PCI || !InWindowLocked(address, width) ||
        !m_memory.Store(address, width, value))
        return MemoryResult::InvalidAddress;
    m_current = address;
    return MemoryResult::Ok;
}

} // namespace keltra::console
